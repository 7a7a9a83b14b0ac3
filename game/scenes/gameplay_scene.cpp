#include "game/scenes/gameplay_scene.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "engine/input/touch_controls.h"
#include "engine/nav/nav_world.h"
#include "engine/core/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/contrast_text.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/damage/explosive_barrel.h"
#include "framework/hud/pause_menu.h"
#include "framework/npc/npc_registry.h"
#include "framework/npc/waypoint_group.h"
#include "game/ads/ads_manager.h"
#include "game/audio/sound_library.h"
#include "game/audio/world_sound_volume.h"
#include "game/data/coin_figures.h"
#include "game/art/prop_models.h"
#include "game/data/game_layers.h"
#include "game/data/selected_level.h"
#include "game/data/weapon_catalogue.h"
#include "game/device/handheld_play.h"
#include "game/device/tilt_aiming_setting.h"
#include "game/level/debrief_text.h"
#include "game/level/extra_work.h"
#include "game/level/hunt_tally.h"
#include "game/level/time_script.h"
#include "game/map/map_data_loader.h"
#include "game/menu/quality_button.h"
#include "game/map/scenery_model.h"
#include "game/npc/ai.h"
#include "game/player/crown_grove.h"
#include "game/player/fps_player.h"
#include "game/player/hud_readouts.h"
#include "game/scenes/deer_rig.h"
#include "game/scenes/banner_clearance.h"
#include "game/scenes/hud_layout.h"
#include "game/scenes/level_data_loader.h"
#include "game/scenes/npc_rig.h"
#include "game/scenes/player_rig.h"
#include "game/scenes/woods_ambience.h"
#include "game/weapons/input_control.h"
#include "game/weapons/key_shortcut.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/shot_card.h"
#include "game/weapons/touch_hold_button.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_tile_status.h"
#include "game/wildlife/dear_controller_script.h"

using engine::Entity;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;

namespace {

/// How far trunk colliders reach under the ground, so a slope never opens a gap beneath one.
constexpr float kTrunkFooting = 1;
/// A start this near its clearing's middle keeps the map's own heading.
constexpr float kAtTheMiddle = 1;
/// The walls round the map's edge: how high above its highest ground and how thick.
constexpr float kEdgeHeadroom = 20;
constexpr float kEdgeThickness = 2;
/// The eye height a level without a file starts the player at, above its area's centre.
constexpr float kStartHeight = 1.1f;
/// An oil drum's width, height and depth in metres.
constexpr Vector3 kBarrelSize{0.6f, 0.9f, 0.6f};

struct Built {
    PlayerRig rig;
    Entity* scriptManager = nullptr;
    ExtraWork* extraWork = nullptr;
    TimeScript* timeScript = nullptr;
};

// --- UI helpers ----------------------------------------------------------------------------

Entity& element(Runtime& rt, const std::string& name, Entity& parent, Vector2 anchor, Vector2 position,
                Vector2 size) {
    Entity& e = rt.createEntity(name, &parent.transform());
    e.addComponentWith<engine::RectTransform>([&](engine::RectTransform& r) {
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
    });
    return e;
}

constexpr Vector2 kCentre{0.5f, 0.5f};
/// The sizes of the panels' layout, on the 1280 x 720 reference screen of a phone held sideways
/// (the HUD's come from HudLayout).
constexpr Vector2 kButtonSize{220, 64};
constexpr Vector2 kLineSize{520, 48};
constexpr Vector2 kDebriefSize{640, 30};
constexpr Vector2 kWideLineSize{900, 56};
constexpr Vector2 kVaultTileSize{200, 96};
constexpr Vector2 kFigureWordSize{140, 44};
/// The HUD's words beside its figures: a pale straw, quieter than the white figures.
constexpr engine::Color kHudWordColour{0.93f, 0.88f, 0.7f, 1};

engine::Text& label(Runtime& rt, const std::string& name, Entity& parent, Vector2 anchor, Vector2 position,
                    const std::string& text, int fontSize = 28, Vector2 size = kLineSize) {
    Entity& e = element(rt, name, parent, anchor, position, size);
    return e.addComponentWith<engine::Text>([&](engine::Text& t) {
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = engine::TextAlignment::MiddleCenter;
    });
}

/// Where a control sits: the screen point it hangs from, its offset from there and its size.
struct Place {
    Vector2 position;
    Vector2 anchor = kCentre;
    Vector2 size = kButtonSize;
};

engine::Button& button(Runtime& rt, Entity& parent, const std::string& text, Place at,
                       engine::Component& target, const std::string& operation, engine::Arg argument = {}) {
    Entity& e = element(rt, text + " Button", parent, at.anchor, at.position, at.size);
    e.addComponentWith<engine::Image>([](engine::Image& i) { i.color = {0.15f, 0.25f, 0.12f, 0.9f}; });
    auto& b = e.addComponentWith<engine::Button>([&](engine::Button& btn) {
        btn.onClick.push_back({&target, operation, std::move(argument)});
    });
    label(rt, text + " Label", e, kCentre, {0, 0}, text, 26, at.size);
    return b;
}

Entity& panel(Runtime& rt, const std::string& name, Entity& canvas, bool shown) {
    Entity& e = rt.createEntity(name, &canvas.transform());
    e.addComponentWith<engine::RectTransform>([](engine::RectTransform& r) {
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
    });
    e.addComponentWith<engine::Image>([](engine::Image& i) { i.color = {0, 0, 0, 0.7f}; });
    e.setActive(shown);
    return e;
}

engine::Slider& slider(Runtime& rt, Entity& parent, const std::string& name, Vector2 position, float max) {
    label(rt, name + " Label", parent, kCentre, {position.x - 300, position.y}, name, 28, {240, 48});
    Entity& e = element(rt, name + " Slider", parent, kCentre, {position.x + 100, position.y}, {360, 52});
    e.addComponent<engine::Image>();
    auto& s = e.addComponent<engine::Slider>();
    s.setMaxValue(max);
    return s;
}

/// The run's shooting record under an end panel's figures.
void debrief(Runtime& rt, Entity& p, const Built& b) {
    const char* names[] = {"Debrief", "Debrief Detail"};
    for (int i = 0; i < 2; ++i) {
        engine::Text& text = label(rt, names[i], p, kCentre, {0, -26.0f - 30.0f * static_cast<float>(i)}, "", 22,
                                   kDebriefSize);
        text.entity().addComponentWith<DebriefText>([&](DebriefText& d) {
            d.tally = b.rig.player->getComponent<HuntTally>();
            d.line = i;
        });
    }
}

/// The time, kills and coins of an end or pause panel, at position `slot` of the timer's arrays,
/// each figure with its word before it.
void figures(Runtime& rt, Entity& p, TimeScript& timer, size_t slot) {
    struct Row {
        const char* figure;
        const char* word;
        std::array<engine::Handle<engine::Text>, 3> TimeScript::*texts;
        const char* start;
    };
    const Row rows[] = {{"Time Played", "Time", &TimeScript::ShowTime, "0:00"},
                        {"Killed", "Kills", &TimeScript::Killed, "0"},
                        {"Coins", "Coins", &TimeScript::CoinsText, "0"}};
    float y = 120;
    for (const Row& row : rows) {
        label(rt, std::string(row.figure) + " Label", p, kCentre, {-80, y}, row.word, 28, kFigureWordSize)
            .alignment = engine::TextAlignment::MiddleRight;
        engine::Text& figure = label(rt, row.figure, p, kCentre, {80, y}, row.start, 30, kFigureWordSize);
        figure.alignment = engine::TextAlignment::MiddleLeft;
        (timer.*row.texts)[slot] = &figure;
        y -= 50;
    }
}

// --- map -----------------------------------------------------------------------------------

void model(Entity& e, const std::string& name) {
    e.addComponentWith<SceneryModel>([&](SceneryModel& m) { m.model = name; });
}

/// Places, turns and scales a piece of scenery before its collider wakes, so the physics world
/// takes it as placed, not moved.
Entity& piece(Runtime& rt, const char* name, Entity& group, Vector3 at, float yaw, Vector3 scale,
              const std::string& kind) {
    Entity& e = rt.createEntity(name, &group.transform());
    e.transform().setPosition(at);
    e.transform().setEulerAngles({0, yaw, 0});
    e.transform().setLocalScale(scale);
    model(e, kind);
    return e;
}

void buildGround(Runtime& rt, const MapTerrain& t) {
    Entity& terrain = rt.createEntity("Terrain");
    terrain.transform().setPosition(t.corner());
    model(terrain, "terrain");
    terrain.addComponent<engine::TerrainCollider>().setHeights(t.samplesX(), t.samplesZ(), t.heights(),
                                                               t.spacing(), t.spacing());
    // Walls round the edge: nobody walks off the end of the world.
    const auto [low, high] = std::minmax_element(t.heights().begin(), t.heights().end());
    const float width = static_cast<float>(t.samplesX() - 1) * t.spacing(),
                depth = static_cast<float>(t.samplesZ() - 1) * t.spacing();
    const float height = *high - *low + kEdgeHeadroom, y = (*low + *high + kEdgeHeadroom) * 0.5f;
    Entity& edge = rt.createEntity("Map Edge");
    const struct {
        Vector3 centre, size;
    } walls[] = {
        {{-width * 0.5f - kEdgeThickness * 0.5f, y, 0}, {kEdgeThickness, height, depth}},
        {{width * 0.5f + kEdgeThickness * 0.5f, y, 0}, {kEdgeThickness, height, depth}},
        {{0, y, -depth * 0.5f - kEdgeThickness * 0.5f}, {width, height, kEdgeThickness}},
        {{0, y, depth * 0.5f + kEdgeThickness * 0.5f}, {width, height, kEdgeThickness}},
    };
    for (const auto& w : walls) {
        Entity& wall = rt.createEntity("Edge Wall", &edge.transform());
        wall.transform().setPosition(w.centre +
                                     Vector3{t.corner().x + width * 0.5f, 0, t.corner().z + depth * 0.5f});
        wall.addComponent<engine::BoxCollider>().setSize(w.size);
    }
}

/// The crown shape of a tree model in the grove (made once a model); -1 for a model without one.
int crownShape(CrownGrove& grove, std::unordered_map<std::string, int>& shapes, const std::string& model) {
    if (auto known = shapes.find(model); known != shapes.end()) return known->second;
    std::vector<CrownGrove::Ball> balls;
    for (const PropModels::CrownBall& ball : PropModels::crown(model)) balls.push_back({ball.centre, ball.radius});
    const int shape = balls.empty() ? -1 : grove.addShape(std::move(balls));
    shapes.emplace(model, shape);
    return shape;
}

/// Crowns touch nothing: bodies, movers and grenades pass through them.
void leaveCrownsUntouched(Runtime& rt) {
    auto* physics = rt.getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    for (int layer = 0; layer < 32; ++layer) physics->ignoreLayerCollision(GameLayers::kCrown, layer);
}

void buildScenery(Runtime& rt, const MapScenery& s) {
    leaveCrownsUntouched(rt);
    Entity& forest = rt.createEntity("Forest");
    // Balls round the crowns on the crown layer stop the orbiting camera and nothing else; they
    // stand on the trees near the camera.
    auto& grove = forest.addComponent<CrownGrove>();
    grove.layer = GameLayers::kCrown;
    std::unordered_map<std::string, int> shapes;
    for (const MapTree& t : s.trees) {
        Entity& tree = piece(rt, "Tree", forest, t.position, t.yaw, Vector3::one() * t.scale, t.model);
        // Collider sizes are local: the tree's scale grows them back to the trunk's metres.
        auto& trunk = tree.addComponent<engine::CapsuleCollider>();
        trunk.setRadius(t.trunkRadius / t.scale);
        trunk.setHeight((t.trunkHeight + kTrunkFooting) / t.scale);
        trunk.setCenter({0, (t.trunkHeight - kTrunkFooting) * 0.5f / t.scale, 0});
        if (const int shape = crownShape(grove, shapes, t.model); shape >= 0) grove.addTree(tree, shape);
    }
    Entity& rocks = rt.createEntity("Rocks");
    for (const MapRock& r : s.rocks) {
        Entity& rock = piece(rt, "Rock", rocks, r.position, r.yaw, Vector3::one() * r.scale, "rock");
        auto& box = rock.addComponent<engine::BoxCollider>();
        box.setSize(r.halfExtents * (2 / r.scale));
        box.setCenter({0, r.halfExtents.y / r.scale, 0});
    }
    Entity& bushes = rt.createEntity("Bushes");
    for (const MapBush& b : s.bushes)
        piece(rt, "Bush", bushes, b.position, b.yaw, Vector3::one() * b.scale, "bush");
}

/// The lake's surface, drawn at its size; a trigger over its water lets the game tell who wades.
void buildWater(Runtime& rt, const GameMap& map) {
    const MapLake& lake = map.data().lake;
    if (!lake.present) return;
    Entity& water = rt.createEntity("Water");
    water.setLayer(GameLayers::kWater);
    water.transform().setPosition({lake.centre.x, map.terrain().waterLevel(), lake.centre.y});
    water.transform().setLocalScale({lake.radius * 2, 1, lake.radius * 2});
    model(water, "water");
    auto& volume = water.addComponent<engine::BoxCollider>();
    volume.setTrigger(true);
    volume.setSize({1, lake.depth, 1});
    volume.setCenter({0, -lake.depth * 0.5f, 0});
}

void buildMap(Runtime& rt, const GameMap& map) {
    buildGround(rt, map.terrain());
    buildScenery(rt, map.scenery());
    buildWater(rt, map);
}

// --- levels --------------------------------------------------------------------------------

/// The level's waypoint groups, then its NPCs, each given the group it patrols by name.
void buildNpcs(Runtime& rt, Entity& level, const LevelData& data) {
    std::vector<std::pair<std::string, fw::WaypointGroup*>> groups;
    for (const WaypointGroupData& g : data.waypointGroups) {
        groups.emplace_back(g.name, &NpcRig::buildGroup(rt, &level.transform(), g));
    }
    for (const NpcData& n : data.npcs) {
        const auto g = std::find_if(groups.begin(), groups.end(),
                                    [&](const auto& e) { return e.first == n.waypointGroup; });
        NpcRig::build(rt, &level.transform(), n, g == groups.end() ? nullptr : g->second);
    }
}

/// A barrel standing on `at`: the automatic fire shoots at it by its name, a bullet sets it off.
void buildBarrel(Runtime& rt, Entity& level, Vector3 at) {
    Entity& barrel = rt.createEntity("ExplosiveBarrel", &level.transform());
    barrel.transform().setPosition(at);
    model(barrel, "barrel");
    auto& box = barrel.addComponent<engine::BoxCollider>();
    box.setSize(kBarrelSize);
    box.setCenter({0, kBarrelSize.y * 0.5f, 0});
    barrel.addComponent<fw::ExplosiveBarrel>().explosion.sound = SoundLibrary::shared()->clip("Explosion");
}

/// Where a level starts the player: its file's start, else the middle of its area.
Vector3 startOf(const GameplayScene::Prepared& p, int level) {
    const auto& data = p.levels[static_cast<size_t>(level)];
    return data ? data->startPosition : p.map->areaCentre(level) + Vector3{0, kStartHeight, 0};
}

/// The heading, degrees about the up axis, that faces a level's clearing from its start: every
/// level opens looking level across its clearing, wherever its file puts the start.
float openingYaw(const GameplayScene::Prepared& p, int level) {
    const Vector3 toward = p.map->areaCentre(level) - startOf(p, level);
    if (toward.x * toward.x + toward.z * toward.z < kAtTheMiddle * kAtTheMiddle) return 0;
    return engine::Mathf::kRad2Deg * std::atan2(toward.x, toward.z);
}

Entity& buildLevel(Runtime& rt, int index, const std::optional<LevelData>& data, Entity* player,
                   const GameplayScene::Prepared& p) {
    Entity& level = rt.createEntity("Level " + std::to_string(index));
    WoodsAmbience::build(rt, level, *p.map, startOf(p, index), *SoundLibrary::shared());
    if (data) {
        for (const AnimalData& a : data->animals) DeerRig::build(rt, &level.transform(), a, player);
        buildNpcs(rt, level, *data);
        for (const MarkerData& m : data->markers) {
            Entity& marker = rt.createEntity(m.tag + " Marker", &level.transform());
            marker.setTag(m.tag);
            marker.transform().setPosition(m.position);
        }
        for (const Vector3& b : data->barrels) buildBarrel(rt, level, b);
        for (const PropData& p : data->props) {
            Entity& prop = rt.createEntity(p.kind, &level.transform());
            prop.transform().setPosition(p.position);
            prop.transform().setEulerAngles({0, p.heading, 0});
            prop.transform().setLocalScale(Vector3::one() * p.scale);
            model(prop, p.kind);
        }
    }
    level.setActive(false);
    return level;
}

void buildLevels(Runtime& rt, const GameplayScene::Prepared& p, ExtraWork& work) {
    for (int i = 0; i < kLevelCount; ++i) {
        const auto& data = p.levels[static_cast<size_t>(i)];
        Entity& start = rt.createEntity("Start " + std::to_string(i));
        start.transform().setPosition(startOf(p, i));
        work.playerPositions.emplace_back(&start);
        work.levels.emplace_back(&buildLevel(rt, i, data, work.player.get(), p));
    }
}

// --- HUD and panels ------------------------------------------------------------------------

void buildAudio(Runtime& rt, FPSPlayer& p, ExtraWork& work, const GameplayScene::Clips& clips) {
    Entity& audio = rt.createEntity("Level Audio");
    audio.addComponent<WorldSoundVolume>();
    auto& music = audio.addComponentWith<engine::AudioSource>([&clips](engine::AudioSource& s) {
        s.playOnWake = false;
        s.loop = true;
        s.clip = clips.music;
    });
    auto& effects =
        audio.addComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.playOnWake = false; });
    p.SoundMusicAudioSource = {&music, &effects};
    p.SoundMusicAudioClip = {clips.click};
    work.SoundMusicAudioClip = &music;
}

/// Where a place of the play screen's layout puts a control.
Place placeOf(std::string_view name) {
    const HudPlace& at = HudLayout::place(name);
    return {at.offset, at.anchor, at.size};
}

/// A word or figure of the HUD at its place in the layout, outlined so it reads on sky and on
/// grass; fingers pass through it to the look area.
engine::Text& hudText(Runtime& rt, Entity& canvas, std::string_view name, int fontSize) {
    const HudPlace& at = HudLayout::place(name);
    const bool word = at.kind == HudPlaceKind::Label;
    engine::Text& t = label(rt, std::string(name), canvas, at.anchor, at.offset, std::string(at.text), fontSize,
                            at.size);
    t.alignment = word ? engine::TextAlignment::MiddleRight : engine::TextAlignment::MiddleLeft;
    if (word) t.color = kHudWordColour;
    t.outline = true;
    t.raycastTarget = false;
    return t;
}

engine::Button& hudButton(Runtime& rt, Entity& canvas, std::string_view name, engine::Component& target,
                          const std::string& operation, engine::Arg argument = {}) {
    return button(rt, canvas, std::string(HudLayout::place(name).text), placeOf(name), target, operation,
                  std::move(argument));
}

void buildHud(Runtime& rt, Entity& canvas, Built& b, const GameplayScene::Settings& settings) {
    FPSPlayer& p = *b.rig.fps;
    for (const HudPlace& place : HudLayout::places()) {
        if (place.kind == HudPlaceKind::Label) hudText(rt, canvas, place.name, 24);
    }
    b.timeScript->timer = &hudText(rt, canvas, "Timer", 36);
    hudText(rt, canvas, "Remaining", 32).entity().setTag("TotalEnemies");
    p.PlayerCoinsText = &hudText(rt, canvas, "Coins", 32);
    engine::Text& shown = hudText(rt, canvas, "Health", 32);
    // The player's own figure, which may run below 0, is kept but not drawn: the HUD shows it
    // clamped beside it.
    engine::Text& health = label(rt, "Player Health", shown.entity(), kCentre, {0, 0}, "100", 32,
                                 HudLayout::place("Health").size);
    health.entity().setTag("PlayerHealth");
    health.setEnabled(false);
    engine::Text& ammo = hudText(rt, canvas, "Ammo", 26);
    rt.createEntity("HUD Readouts", &canvas.transform()).addComponentWith<HudReadouts>([&](HudReadouts& r) {
        r.player = &p;
        r.health = &shown;
        r.ammo = &ammo;
    });
    Entity& warning = element(rt, "Warning", canvas, kCentre, {0, 180}, {420, 60});
    b.extraWork->WarningPanel = &warning.addComponentWith<engine::Image>([](engine::Image& i) {
        // The sign's picture carries its own colours.
        i.color = {1, 1, 1, 0.95f};
        i.sprite = "warning_too_close";
    });
    b.extraWork->WarningPanel->setEnabled(false);
    hudButton(rt, canvas, "Pause", p, "PauseFunc");
    // The framework's menu input (Tab, the Menu touch button) stops the game; its card says so
    // and how to go on, leaving the play screen and its controls in view.
    const HudPlace& cardAt = HudLayout::place("Menu Card");
    Entity& menuCard = element(rt, "Menu Card", canvas, cardAt.anchor, cardAt.offset, cardAt.size);
    menuCard.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {0, 0, 0, 0.6f};
        i.raycastTarget = false;
    });
    label(rt, "Menu Card Title", menuCard, kCentre, {0, 13}, "Menu", 26, {cardAt.size.x, 32}).raycastTarget = false;
    label(rt, "Menu Card Hint", menuCard, kCentre, {0, -16}, "Tab or Menu to go on", 18, {cardAt.size.x, 26})
        .raycastTarget = false;
    b.rig.cameraParent->getComponent<fw::PauseMenu>()->menuPanel = &menuCard;
    hudButton(rt, canvas, "Settings", p, "SettingFunc");
    hudButton(rt, canvas, "Mission", *b.extraWork, "MissionStartFunc");
    hudButton(rt, canvas, "More Games", *b.extraWork, "AdvertismentButtonDuringGameplay", settings.moreGamesAddress);
    // The touch controls take their places from the same layout.
    if (auto* touch = rt.getSystem<engine::TouchControls>()) touch->setLayout(HudLayout::touchPlacements());
}

void buildPanels(Runtime& rt, Entity& canvas, Built& b, int level) {
    FPSPlayer& p = *b.rig.fps;
    ExtraWork& w = *b.extraWork;
    // Made before the briefing, so the briefing its button opens lies above it and takes the
    // touches.
    Entity& pause = panel(rt, "Pause Panel", canvas, false);
    p.PausePanel = &pause;
    label(rt, "Pause Title", pause, kCentre, {0, 200}, "Paused", 44);
    figures(rt, pause, *b.timeScript, 2);
    button(rt, pause, "Resume", {{-240, -120}}, p, "ResumeFunc");
    button(rt, pause, "Restart", {{0, -120}}, p, "RestartFunc");
    button(rt, pause, "Home", {{240, -120}}, p, "HomeFunc");
    button(rt, pause, "Briefing", {{0, -200}}, w, "Level1Func");

    Entity& briefing = panel(rt, "Mission Briefing", canvas, true);
    w.MissionInfoPanel = &briefing;
    w.missionText = &label(rt, "Mission Text", briefing, kCentre, {0, 80}, "", 34, kWideLineSize);
    button(rt, briefing, "Play", {{0, -80}}, w, "PlayFunc");

    Entity& second = panel(rt, "Mission Panel", canvas, false);
    w.MissionPanel = &second;
    label(rt, "Mission Reminder", second, kCentre, {0, 80},
          std::string(kLevelCatalogue[static_cast<size_t>(level)].missionText), 28, kWideLineSize);
    button(rt, second, "Continue", {{0, -80}}, w, "MissionPlayFunc");

    Entity& lost = panel(rt, "Game Over Panel", canvas, false);
    p.GameOverPanelInstace = &lost;
    label(rt, "Game Over Title", lost, kCentre, {0, 200}, "Mission Failed", 44);
    figures(rt, lost, *b.timeScript, 0);
    debrief(rt, lost, b);
    button(rt, lost, "Restart", {{-240, -120}}, p, "RestartFunc");
    button(rt, lost, "Home", {{0, -120}}, p, "HomeFunc");
    // The last level has no level after it, won or lost.
    if (level < kLevelCount - 1) button(rt, lost, "Next", {{240, -120}}, p, "NextFunc");

    Entity& won = panel(rt, "Mission Complete Panel", canvas, false);
    p.MissionCompletePanel = &won;
    label(rt, "Mission Complete Title", won, kCentre, {0, 200}, "Mission Complete", 44);
    figures(rt, won, *b.timeScript, 1);
    debrief(rt, won, b);
    button(rt, won, "Restart", {{-240, -120}}, p, "RestartFunc");
    button(rt, won, "Home", {{0, -120}}, p, "HomeFunc");
    if (level < kLevelCount - 1) button(rt, won, "Next", {{240, -120}}, p, "NextFunc");

    Entity& settingsPanel = panel(rt, "Setting Panel", canvas, false);
    p.SettingPanel = &settingsPanel;
    p.MusicSlider = &slider(rt, settingsPanel, "Music", {0, 150}, 1);
    p.SoundSlider = &slider(rt, settingsPanel, "Sound", {0, 80}, 1);
    p.SensitivitySlider = &slider(rt, settingsPanel, "Sensitivity", {0, 10}, 10);
    button(rt, settingsPanel, "Default", {{-160, -220}}, p, "DefaultSliderValues");
    button(rt, settingsPanel, "Back", {{160, -220}}, p, "BackSettingFunc");
}

// --- weapons: on-screen fire and grenade buttons, headshot picture, vault, toggle ----------

std::vector<WeaponBehavior*> weaponsOf(const Built& b) {
    std::vector<WeaponBehavior*> out;
    for (const auto& obj : b.rig.weaponObj->getComponent<PlayerWeapons>()->weaponOrder) {
        if (auto* w = obj ? obj->getComponent<WeaponBehavior>() : nullptr) out.push_back(w);
    }
    return out;
}

/// The top-centre column (time, ammunition, the cards under them) steps down under a banner at
/// the top; the corners' figures and buttons stay clear of a centred banner as they are.
void keepTopClearOfBanners(Runtime& rt, Entity& canvas) {
    auto& clearance = rt.createEntity("Banner Clearance", &canvas.transform())
                          .addComponentWith<BannerClearance>([&](BannerClearance& c) {
                              c.canvas = canvas.getComponent<engine::Canvas>();
                          });
    for (const HudPlace& place : HudLayout::places()) {
        if (place.anchor.x != 0.5f || place.anchor.y != 1) continue;
        if (engine::Transform* t = canvas.transform().find(std::string(place.name))) {
            if (auto* r = t->entity().getComponent<engine::RectTransform>()) clearance.add(*r);
        }
    }
}

void buildWeaponControls(Runtime& rt, Entity& canvas, Built& b) {
    FPSPlayer& p = *b.rig.fps;
    auto& weapons = *b.rig.weaponObj->getComponent<PlayerWeapons>();
    auto& input = *b.rig.player->getComponent<InputControl>();

    const Place firePlace = placeOf("Fire");
    Entity& fire = element(rt, "Fire Button", canvas, firePlace.anchor, firePlace.position, firePlace.size);
    fire.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {1, 1, 1, 0.85f};
        i.sprite = "button_fire";
    });
    fire.addComponent<TouchHoldButton>();
    label(rt, "Fire Label", fire, kCentre, {0, 0}, "Fire", 30, firePlace.size);
    // Automatic firing is on until the saved choice is restored, a second into the level.
    fire.setActive(false);
    input.FireButton = &fire;

    engine::Button& grenade = hudButton(rt, canvas, "Grenade", weapons, "GrenadeFireDownFunc");
    // The desktop's grenade key throws as the button does.
    grenade.entity().addComponentWith<KeyShortcut>([](KeyShortcut& k) { k.inputName = "Grenade"; });
    // The count beside the word, inside the button.
    const Vector2 grenadeSize = HudLayout::place("Grenade").size;
    auto& word = *grenade.entity().transform().find("Grenade Label")->entity().getComponent<engine::RectTransform>();
    word.sizeDelta = {grenadeSize.x - 34, grenadeSize.y};
    word.anchoredPosition = {-17, 0};
    weapons.GrenadeCounterText = &label(rt, "Grenade Counter", grenade.entity(), kCentre,
                                        {grenadeSize.x * 0.5f - 18, 0}, "0", 22, {28, 32});
    hudButton(rt, canvas, "Vault", p, "VaultFunc");

    Entity& playMode = element(rt, "PlayMode", canvas, kCentre, {0, 0}, {1280, 720});
    playMode.setTag("PlayMode");
    Entity& headshot = element(rt, "Headshot", playMode, kCentre, {0, 140}, {360, 90});
    auto& picture = headshot.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = engine::Color::white();
        i.sprite = "headshot";
    });
    headshot.setActive(false);
    for (WeaponBehavior* w : weaponsOf(b)) w->HeadshotImg = &picture;

    // After a kill: the shot's card under the coins, the coins it paid by the reticle.
    auto& card = canvas.addComponent<ShotCard>();
    const HudPlace& cardPlace = HudLayout::place("Shot Card");
    card.card = &label(rt, "Shot Card", canvas, cardPlace.anchor, cardPlace.offset, "", 26, cardPlace.size);
    card.reward = &label(rt, "Kill Reward", canvas, kCentre, {0, 60},
                         "+" + engine::NumberFormat::integer(CoinFigures::kKill), 36, {160, 50});
    card.reward->color = {1, 0.85f, 0.2f, 1};
    card.card->entity().setActive(false);
    card.reward->entity().setActive(false);
    for (WeaponBehavior* w : weaponsOf(b)) w->shotCard = &card;
}

void buildVault(Runtime& rt, Entity& canvas, FPSPlayer& p) {
    Entity& vault = panel(rt, "Vault Panel", canvas, false);
    p.VaultPanel = &vault;
    label(rt, "Vault Title", vault, kCentre, {0, 260}, "Choose your weapon", 40);
    p.EquipeButtons.clear();
    p.UnEquipeButtons.clear();
    for (size_t slot = 0; slot < WeaponCatalogue::kWeapons.size(); ++slot) {
        const std::string name(WeaponCatalogue::kWeapons[slot].name);
        const Vector2 at{-345 + static_cast<float>(slot % 4) * 230, 110 - static_cast<float>(slot / 4) * 130};
        Entity& tile = element(rt, name + " Button", vault, kCentre, at, kVaultTileSize);
        auto& picture = tile.addComponentWith<engine::Image>([](engine::Image& i) { i.color = PlayerWeapons::kEquipNormal; });
        tile.addComponentWith<engine::Button>([&](engine::Button& btn) {
            btn.onClick.push_back({&p, "EquipedWeaponsFunc", static_cast<int>(slot)});
        });
        p.EquipeButtons.emplace_back(&tile);
        // The cover over a weapon not owned; the level start lifts it from every owned one.
        Entity& cover = element(rt, name + " Locked", tile, kCentre, {0, 0}, kVaultTileSize);
        auto& shade = cover.addComponentWith<engine::Image>([](engine::Image& i) { i.color = {0.12f, 0.12f, 0.12f, 0.9f}; });
        cover.addComponentWith<engine::Button>([&](engine::Button& btn) {
            btn.onClick.push_back({&p, "UnEquipedWeaponsFunc", static_cast<int>(slot)});
        });
        element(rt, name + " Lock", cover, kCentre, {-78, -22}, {24, 24})
            .addComponentWith<engine::Image>([](engine::Image& i) {
                i.color = {0.95f, 0.75f, 0.3f, 1};
                i.sprite = "lock";
                i.raycastTarget = false;
            });
        p.UnEquipeButtons.emplace_back(&cover);
        // The name and what the weapon is to the player stay readable over the cover as over
        // the equip colours.
        engine::Text& title = label(rt, name + " Label", tile, kCentre, {0, 18}, name, 24, {190, 40});
        engine::Text& status = label(rt, name + " Status", tile, kCentre, {0, -24}, "", 20, {140, 30});
        for (engine::Text* t : {&title, &status}) {
            t->raycastTarget = false;
            t->entity().addComponentWith<engine::ContrastText>(
                [&](engine::ContrastText& c) { c.backgrounds = {&picture, &shade}; });
        }
        tile.addComponentWith<WeaponTileStatus>([&](WeaponTileStatus& w) {
            w.cover = &cover;
            w.weapon = name;
            w.status = &status;
        });
    }
    button(rt, vault, "Play", {{0, -240}}, p, "VaultPlayFunc", std::string());

    Entity& unowned = panel(rt, "UnEquiped Panel", canvas, false);
    p.UnEquipedPanel = &unowned;
    label(rt, "UnEquiped Text", unowned, kCentre, {0, 80}, "Buy this weapon in the store first", 34,
          kWideLineSize);
    button(rt, unowned, "Back", {{-160, -80}}, p, "UnEquipedPanelVaultPanelBackFunc");
    button(rt, unowned, "Store", {{160, -80}}, p, "UnEquipedPanelVaultPanelPlayFunc");
}

void buildAutomaticFiringToggle(Runtime& rt, FPSPlayer& p) {
    Entity& settingsPanel = *p.SettingPanel;
    label(rt, "Automatic Firing Label", settingsPanel, kCentre, {-300, -60}, "Automatic Firing", 28,
          {240, 48});
    Entity& box = element(rt, "Automatic Firing Toggle", settingsPanel, kCentre, {100, -60}, {56, 56});
    box.addComponent<engine::Image>();
    Entity& tick = element(rt, "Checkmark", box, kCentre, {0, 0}, {40, 40});
    auto& mark = tick.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {0.1f, 0.6f, 0.2f, 1};
    });
    p.AutomaticFiringToggle = &box.addComponentWith<engine::Toggle>([&](engine::Toggle& t) {
        t.checkmark = &mark;
        t.onValueChanged.push_back({&p, "AutomaticFiringToggleFunc"});
    });
}

/// Aiming by tilting the phone, right on the row under automatic firing; and what the phone does while the
/// level is played (screen awake, a buzz on each shot, the tilt turning the view).
void buildHandheldPlay(Runtime& rt, FPSPlayer& p, const PlayerRig& rig) {
    Entity& settingsPanel = *p.SettingPanel;
    label(rt, "Tilt Aiming Label", settingsPanel, kCentre, {170, -135}, "Tilt Aiming", 28, {200, 48});
    Entity& box = element(rt, "Tilt Aiming Toggle", settingsPanel, kCentre, {330, -135}, {56, 56});
    box.addComponent<engine::Image>();
    Entity& tick = element(rt, "Checkmark", box, kCentre, {0, 0}, {40, 40});
    auto& mark = tick.addComponentWith<engine::Image>([](engine::Image& i) { i.color = {0.1f, 0.6f, 0.2f, 1}; });
    auto& toggle = box.addComponentWith<engine::Toggle>([&](engine::Toggle& t) { t.checkmark = &mark; });
    auto& setting = box.addComponentWith<TiltAimingSetting>([&](TiltAimingSetting& s) { s.toggle = &toggle; });
    toggle.onValueChanged.push_back({&setting, "TiltAimingToggleFunc"});
    rt.createEntity("Handheld").addComponentWith<HandheldPlay>([&](HandheldPlay& h) {
        if (rig.weaponObj) h.weapons = rig.weaponObj->getComponent<PlayerWeapons>();
    });
}

/// The quality step's button in the level's settings, left on the row under automatic firing.
void buildQualityButton(Runtime& rt, FPSPlayer& p) {
    Entity& e = element(rt, "Quality Button", *p.SettingPanel, kCentre, {-200, -135}, kButtonSize);
    e.addComponentWith<engine::Image>([](engine::Image& i) { i.color = {0.15f, 0.25f, 0.12f, 0.9f}; });
    engine::Text& text = label(rt, "Quality Label", e, kCentre, {0, 0}, "Quality", 26, kButtonSize);
    auto& quality = e.addComponentWith<QualityButton>([&](QualityButton& q) { q.label = &text; });
    e.addComponentWith<engine::Button>([&](engine::Button& b) { b.onClick.push_back({&quality, "NextQuality"}); });
}

/// The first headshot of the level takes the level's head marker away.
void wireHeadMarker(const Built& b, Entity& level) {
    Entity* marker = nullptr;
    for (engine::Transform* child : level.transform().children()) {
        if (child->entity().compareTag("Head")) {
            marker = &child->entity();
            break;
        }
    }
    for (WeaponBehavior* w : weaponsOf(b)) w->HEAD = marker;
}

/// The chosen level, or the nearest one whose file was read when its own was faulty (a stale
/// choice, or the next-level button walking into it), saved as the choice before anything wakes.
int playableLevel(const GameplayScene::Prepared& prepared) {
    const int chosen = SelectedLevel::mendStored();
    const int level = std::max(GameplayScene::firstAvailable(prepared.levels, chosen), 0);
    if (level != chosen) {
        engine::Log::warning("level " + std::to_string(chosen) + " is unavailable (its file is faulty): level " +
                             std::to_string(level) + " is played instead");
        engine::Prefs::setInt("SelectLevel", level);
    }
    return level;
}

void build(Runtime& rt, const GameplayScene::Prepared& prepared, const GameplayScene::Settings& settings) {
    const int level = playableLevel(prepared);
    AdsManager::Create(rt, settings.ads);
    buildMap(rt, *prepared.map);
    if (auto* nav = rt.getSystem<engine::NavWorld>()) nav->setNavMesh(prepared.navMesh);
    Built b;
    b.rig = PlayerRig::build(rt, startOf(prepared, level));
    // The look reads its starting heading from the pivot when it wakes.
    b.rig.cameraParent->transform().setEulerAngles({0, openingYaw(prepared, level), 0});
    b.scriptManager = &rt.createEntity("ScriptManager");
    b.scriptManager->setTag("ScriptManager");
    b.extraWork = &b.scriptManager->addComponentWith<ExtraWork>([&](ExtraWork& w) {
        w.player = b.rig.player;
        w.FPSPlayerInstance = b.rig.fps;
    });
    b.timeScript = &b.scriptManager->addComponent<TimeScript>();
    rt.createEntity("NPC Manager").addComponent<fw::NPCRegistry>();
    buildAudio(rt, *b.rig.fps, *b.extraWork, prepared.clips);
    Entity& hud = rt.createEntity("HUD Canvas");
    hud.addComponent<engine::Canvas>();
    buildHud(rt, hud, b, settings);
    buildWeaponControls(rt, hud, b);
    keepTopClearOfBanners(rt, hud);
    Entity& panels = rt.createEntity("Panels Canvas");
    panels.addComponentWith<engine::Canvas>([](engine::Canvas& c) { c.sortingOrder = 10; });
    buildPanels(rt, panels, b, level);
    buildAutomaticFiringToggle(rt, *b.rig.fps);
    buildHandheldPlay(rt, *b.rig.fps, b.rig);
    buildVault(rt, panels, *b.rig.fps);
    buildQualityButton(rt, *b.rig.fps);
    buildLevels(rt, prepared, *b.extraWork);
    if (settings.npcGizmos) {
        for (AI* npc : rt.findObjectsOfType<AI>(true)) npc->drawDebugGizmos = true;
    }
    wireHeadMarker(b, *b.extraWork->levels[static_cast<size_t>(level)]);
    if (settings.dress) settings.dress(rt, *prepared.map);
}

}  // namespace

GameplayScene::Levels GameplayScene::readLevels(const std::string& folder, LevelErrors* errors,
                                               const engine::ProgressSink& eachFile) {
    const std::filesystem::path dir =
        folder.empty() ? LevelDataLoader::assetFolder() : std::filesystem::path(folder);
    Levels levels;
    for (int i = 0; i < kLevelCount; ++i) {
        LevelLoadResult r = LevelDataLoader::load(LevelDataLoader::fileFor(dir, i), i);
        if (!r.level) engine::Log::error(r.error);
        if (errors) (*errors)[static_cast<size_t>(i)] = r.error;
        levels[static_cast<size_t>(i)] = std::move(r.level);
        if (eachFile) eachFile(static_cast<float>(i + 1) / static_cast<float>(kLevelCount));
    }
    return levels;
}

int GameplayScene::firstAvailable(const Levels& levels, int chosen) {
    for (int i = chosen; i < kLevelCount; ++i) {
        if (levels[static_cast<size_t>(i)]) return i;
    }
    for (int i = chosen - 1; i >= 0; --i) {
        if (levels[static_cast<size_t>(i)]) return i;
    }
    return -1;
}

namespace {

/// The steps of the scene's preparation and the share of the bar each one fills, in order:
/// measured on a debug build (levels 60 ms, map 85 ms, navmesh 225 ms, sounds 10 ms).
enum class Step { Levels, Map, NavMesh, Clips };
struct StepShare {
    Step step;
    float share;
};
constexpr StepShare kSteps[] = {
    {Step::Levels, 0.15f}, {Step::Map, 0.22f}, {Step::NavMesh, 0.6f}, {Step::Clips, 0.03f}};

/// Turns each step's own progress (0..1) into the whole preparation's.
class StepProgress {
  public:
    explicit StepProgress(engine::ProgressSink sink) : sink_(std::move(sink)) {}
    void report(Step step, float done) const {
        if (!sink_) return;
        float before = 0;
        for (const StepShare& s : kSteps) {
            if (s.step == step) {
                sink_(before + s.share * std::clamp(done, 0.0f, 1.0f));
                return;
            }
            before += s.share;
        }
    }
    engine::ProgressSink of(Step step) const {
        return [this, step](float done) { report(step, done); };
    }

  private:
    engine::ProgressSink sink_;
};

}  // namespace

GameplayScene::Clips GameplayScene::loadClips() {
    const std::shared_ptr<const SoundLibrary> library = SoundLibrary::shared();
    return {library->clip("Level Music"), library->clip("Button Click")};
}

GameplayScene::Prepared GameplayScene::prepare(const Settings& settings, const engine::ProgressSink& progress) {
    const StepProgress steps(progress);
    Prepared p;
    LevelErrors errors;
    p.levels = readLevels(settings.levelFolder, &errors, steps.of(Step::Levels));
    // A faulty file takes only its own level out (the level select marks it); with none left
    // there is nothing to play, and the loading screen shows why.
    if (firstAvailable(p.levels, 0) < 0) throw std::runtime_error(errors[0]);
    std::string error;
    p.map = GameMap::shared(settings.mapFile.empty() ? MapDataLoader::defaultFile() : settings.mapFile, error);
    if (!p.map) {
        engine::Log::error(error + "; the hunt goes on in an open field");
        p.map = GameMap::openField();
    }
    steps.report(Step::Map, 1);
    p.navMesh = MapNavMesh::shared(p.map, settings.navMesh);
    steps.report(Step::NavMesh, 1);
    p.clips = loadClips();
    steps.report(Step::Clips, 1);
    return p;
}

engine::SceneBuilder GameplayScene::builder(Settings settings) {
    return {"Gameplay", [settings](engine::ProgressSink progress) { return std::any(prepare(settings, progress)); },
            [settings](Runtime& rt, std::any& prepared) {
                auto* ready = std::any_cast<Prepared>(&prepared);
                build(rt, ready ? *ready : prepare(settings), settings);
            }};
}
