#include "game/scenes/gameplay_scene_internal.h"

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "engine/input/touch_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/hud/pause_menu.h"
#include "game/data/coin_figures.h"
#include "game/level/extra_work.h"
#include "game/level/time_script.h"
#include "game/player/fps_player.h"
#include "game/player/hud_readouts.h"
#include "game/scenes/banner_clearance.h"
#include "game/scenes/hud_layout.h"
#include "game/scenes/ui_builder.h"
#include "game/weapons/input_control.h"
#include "game/weapons/key_shortcut.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/shot_card.h"
#include "game/weapons/touch_hold_button.h"
#include "game/weapons/weapon_behavior.h"

using engine::Entity;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;

namespace gameplay {

namespace {

/// Where a place of the play screen's layout puts a control.
Place placeOf(std::string_view name) {
    const HudPlace& at = HudLayout::place(name);
    return {at.offset, at.anchor, at.size};
}

/// A word or figure of the HUD at its place in the layout, outlined so it reads on sky and on
/// grass; fingers pass through it to the look area.
engine::Text& hudText(Runtime& rt, Entity& canvas, std::string_view name, int fontSize) {
    UiBuilder ui(rt);
    const HudPlace& at = HudLayout::place(name);
    const bool word = at.kind == HudPlaceKind::Label;
    engine::Text& t = ui.label(std::string(name), canvas, {at.offset, at.anchor, at.size},
                               std::string(at.text), {fontSize});
    t.alignment = word ? engine::TextAlignment::MiddleRight : engine::TextAlignment::MiddleLeft;
    if (word) t.color = kHudWordColour;
    t.outline = true;
    t.raycastTarget = false;
    return t;
}

engine::Button& hudButton(Runtime& rt, Entity& canvas, std::string_view name, engine::Component& target,
                          const std::string& operation, engine::Arg argument = {}) {
    return UiBuilder(rt).button(canvas, std::string(HudLayout::place(name).text), placeOf(name),
                                kButtonColour, target, operation, std::move(argument));
}

}  // namespace

void buildHud(Runtime& rt, Entity& canvas, Built& b, const GameplayScene::Settings& settings) {
    UiBuilder ui(rt);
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
    engine::Text& health = ui.label("Player Health", shown.entity(),
                                    {{0, 0}, kCentre, HudLayout::place("Health").size}, "100", {32});
    health.entity().setTag("PlayerHealth");
    health.setEnabled(false);
    engine::Text& ammo = hudText(rt, canvas, "Ammo", 26);
    rt.createEntity("HUD Readouts", &canvas.transform()).addComponentWith<HudReadouts>([&](HudReadouts& r) {
        r.player = &p;
        r.health = &shown;
        r.ammo = &ammo;
    });
    Entity& warning = ui.element("Warning", canvas, {{0, 180}, kCentre, {420, 60}});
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
    Entity& menuCard = ui.element("Menu Card", canvas, {cardAt.offset, cardAt.anchor, cardAt.size});
    menuCard.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {0, 0, 0, 0.6f};
        i.raycastTarget = false;
    });
    ui.label("Menu Card Title", menuCard, {{0, 13}, kCentre, {cardAt.size.x, 32}}, "Menu", {26})
        .raycastTarget = false;
    ui.label("Menu Card Hint", menuCard, {{0, -16}, kCentre, {cardAt.size.x, 26}}, "Tab or Menu to go on",
             {18})
        .raycastTarget = false;
    b.rig.cameraParent->getComponent<fw::PauseMenu>()->menuPanel = &menuCard;
    hudButton(rt, canvas, "Settings", p, "SettingFunc");
    hudButton(rt, canvas, "Mission", *b.extraWork, "MissionStartFunc");
    hudButton(rt, canvas, "More Games", *b.extraWork, "AdvertismentButtonDuringGameplay",
              settings.moreGamesAddress);
    // The touch controls take their places from the same layout.
    if (auto* touch = rt.getSystem<engine::TouchControls>()) touch->setLayout(HudLayout::touchPlacements());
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
                          .addComponentWith<BannerClearance>(
                              [&](BannerClearance& c) { c.canvas = canvas.getComponent<engine::Canvas>(); });
    for (const HudPlace& place : HudLayout::places()) {
        if (place.anchor.x != 0.5f || place.anchor.y != 1) continue;
        if (engine::Transform* t = canvas.transform().find(std::string(place.name))) {
            if (auto* r = t->entity().getComponent<engine::RectTransform>()) clearance.add(*r);
        }
    }
}

void buildWeaponControls(Runtime& rt, Entity& canvas, Built& b) {
    UiBuilder ui(rt);
    FPSPlayer& p = *b.rig.fps;
    auto& weapons = *b.rig.weaponObj->getComponent<PlayerWeapons>();
    auto& input = *b.rig.player->getComponent<InputControl>();

    const Place firePlace = placeOf("Fire");
    Entity& fire = ui.element("Fire Button", canvas, {firePlace.position, firePlace.anchor, firePlace.size});
    fire.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = {1, 1, 1, 0.85f};
        i.sprite = "button_fire";
    });
    fire.addComponent<TouchHoldButton>();
    ui.label("Fire Label", fire, {{0, 0}, kCentre, firePlace.size}, "Fire", {30});
    // Automatic firing is on until the saved choice is restored, a second into the level.
    fire.setActive(false);
    input.FireButton = &fire;

    engine::Button& grenade = hudButton(rt, canvas, "Grenade", weapons, "GrenadeFireDownFunc");
    // The desktop's grenade key throws as the button does.
    grenade.entity().addComponentWith<KeyShortcut>([](KeyShortcut& k) { k.inputName = "Grenade"; });
    // The count beside the word, inside the button.
    const Vector2 grenadeSize = HudLayout::place("Grenade").size;
    auto& word =
        *grenade.entity().transform().find("Grenade Label")->entity().getComponent<engine::RectTransform>();
    word.sizeDelta = {grenadeSize.x - 34, grenadeSize.y};
    word.anchoredPosition = {-17, 0};
    weapons.GrenadeCounterText = &ui.label("Grenade Counter", grenade.entity(),
                                           {{grenadeSize.x * 0.5f - 18, 0}, kCentre, {28, 32}}, "0", {22});
    hudButton(rt, canvas, "Vault", p, "VaultFunc");

    Entity& playMode = ui.element("PlayMode", canvas, {{0, 0}, kCentre, {1280, 720}});
    playMode.setTag("PlayMode");
    Entity& headshot = ui.element("Headshot", playMode, {{0, 140}, kCentre, {360, 90}});
    auto& picture = headshot.addComponentWith<engine::Image>([](engine::Image& i) {
        i.color = engine::Color::white();
        i.sprite = "headshot";
    });
    headshot.setActive(false);
    for (WeaponBehavior* w : weaponsOf(b)) w->HeadshotImg = &picture;

    // After a kill: the shot's card under the coins, the coins it paid by the reticle.
    auto& card = canvas.addComponent<ShotCard>();
    const HudPlace& cardPlace = HudLayout::place("Shot Card");
    card.card =
        &ui.label("Shot Card", canvas, {cardPlace.offset, cardPlace.anchor, cardPlace.size}, "", {26});
    card.reward = &ui.label("Kill Reward", canvas, {{0, 60}, kCentre, {160, 50}},
                            std::string("+") + engine::NumberFormat::integer(CoinFigures::kKill), {36});
    card.reward->color = {1, 0.85f, 0.2f, 1};
    card.card->entity().setActive(false);
    card.reward->entity().setActive(false);
    for (WeaponBehavior* w : weaponsOf(b)) w->shotCard = &card;
}

}  // namespace gameplay
