#pragma once
// The parts the gameplay scene is built from, one file each by what it builds: the world
// (gameplay_world.cpp: map, water, levels, their sound), the HUD and on-screen weapon controls
// (gameplay_hud.cpp), the panels and their settings (gameplay_panels.cpp) and the in-game vault
// (gameplay_vault.cpp). Only the scene's files include this.
#include <string_view>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/player_rig.h"
#include "game/scenes/ui_builder.h"
#include "game/scenes/ui_theme.h"

namespace engine {
class Entity;
class Runtime;
}  // namespace engine
class ExtraWork;
class FPSPlayer;
class GameMap;
class TimeScript;
class WeaponBehavior;

namespace gameplay {

/// What the parts hand each other while the scene is built.
struct Built {
    PlayerRig rig;
    engine::Entity* scriptManager = nullptr;
    ExtraWork* extraWork = nullptr;
    TimeScript* timeScript = nullptr;
};

using Place = UiBuilder::Place;
constexpr engine::Vector2 kCentre = UiBuilder::kCentre;
/// The sizes of the panels' layout, on the 1280 x 720 reference screen of a phone held sideways
/// (the HUD's come from HudLayout).
constexpr engine::Vector2 kButtonSize{220, 64};
constexpr engine::Vector2 kLineSize{520, 48};
constexpr engine::Vector2 kDebriefSize{640, 30};
constexpr engine::Vector2 kWideLineSize{900, 56};
constexpr engine::Vector2 kVaultTileSize{200, 96};
constexpr engine::Vector2 kFigureWordSize{140, 44};
/// Between the centres of a row of a panel's buttons.
constexpr float kEndButtonStep = 240;
/// The HUD's words beside its figures: a pale straw, quieter than the white figures.
constexpr engine::Color kHudWordColour = UiTheme::kQuietText;
/// The panels' buttons, as the menu's.
constexpr engine::Color kButtonColour = UiTheme::kButton;
/// The panels dim the woods behind them.
constexpr engine::Color kPanelColour{0, 0, 0, 0.7f};

// --- the world (gameplay_world.cpp) ---------------------------------------------------------
void buildMap(engine::Runtime& rt, const GameMap& map);
void buildLevels(engine::Runtime& rt, const GameplayScene::Prepared& p, ExtraWork& work);
void buildAudio(engine::Runtime& rt, FPSPlayer& p, ExtraWork& work, const GameplayScene::Clips& clips);
/// Where a level starts the player: its file's start, else the middle of its area.
engine::Vector3 startOf(const GameplayScene::Prepared& p, int level);
/// The heading, degrees about the up axis, that faces a level's clearing from its start.
float openingYaw(const GameplayScene::Prepared& p, int level);

// --- the HUD and on-screen weapon controls (gameplay_hud.cpp) -------------------------------
void buildHud(engine::Runtime& rt, engine::Entity& canvas, Built& b, const GameplayScene::Settings& settings);
void buildWeaponControls(engine::Runtime& rt, engine::Entity& canvas, Built& b);
void keepTopClearOfBanners(engine::Runtime& rt, engine::Entity& canvas);
/// The player's weapons, in slot order.
std::vector<WeaponBehavior*> weaponsOf(const Built& b);

// --- the panels and their settings (gameplay_panels.cpp) ------------------------------------
void buildPanels(engine::Runtime& rt, engine::Entity& canvas, Built& b, int level);
void buildAutomaticFiringToggle(engine::Runtime& rt, FPSPlayer& p);
void buildHandheldPlay(engine::Runtime& rt, FPSPlayer& p, const PlayerRig& rig);
void buildQualityButton(engine::Runtime& rt, FPSPlayer& p);

// --- the in-game vault (gameplay_vault.cpp) -------------------------------------------------
void buildVault(engine::Runtime& rt, engine::Entity& canvas, FPSPlayer& p);

}  // namespace gameplay
