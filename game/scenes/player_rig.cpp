#include "game/scenes/player_rig.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_mover.h"
#include "framework/hud/health_readout.h"
#include "framework/hud/help_text.h"
#include "framework/hud/hunger_readout.h"
#include "framework/hud/level_fade.h"
#include "framework/hud/pain_fade.h"
#include "framework/hud/pause_menu.h"
#include "framework/hud/screen_overlay.h"
#include "framework/hud/screen_text.h"
#include "framework/hud/thirst_readout.h"
#include "framework/player/fps_walker.h"
#include "framework/player/ironsights.h"
#include "framework/player/mouse_look.h"
#include "game/data/level_catalogue.h"
#include "game/player/camera_control.h"
#include "game/player/fps_player.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_table.h"

namespace {

engine::Entity& templateEntity(engine::Runtime& rt, const std::string& name) {
    engine::Entity& e = rt.createEntity(name);
    e.setActive(false);
    return e;
}

/// A read-out: a text object with a second copy among its children (the shadow behind it).
template <class Readout>
engine::Entity& readoutTemplate(engine::Runtime& rt, const std::string& name, engine::Vector2 offset) {
    engine::Entity& e = templateEntity(rt, name);
    e.addComponentWith<fw::ScreenText>([&](fw::ScreenText& t) { t.pixelOffset = offset; });
    e.addComponent<Readout>();
    engine::Entity& shadow = rt.createEntity(name + " Shadow", &e.transform());
    shadow.addComponentWith<fw::ScreenText>([&](fw::ScreenText& t) {
        t.pixelOffset = {offset.x + 2, offset.y - 2};
        t.color = engine::Color::black();
    });
    shadow.addComponent<Readout>();
    return e;
}

engine::Entity& overlayTemplate(engine::Runtime& rt, const std::string& name) {
    engine::Entity& e = templateEntity(rt, name);
    e.addComponent<fw::ScreenOverlay>();
    return e;
}

void addWeapons(engine::Runtime& rt, PlayerRig& rig, InputControl& input) {
    auto& weapons = rig.weaponObj->addComponentWith<PlayerWeapons>([&](PlayerWeapons& w) {
        w.InputComponent = &input;
        w.FPSPlayerComponent = rig.fps;
    });
    weapons.aSource = &rig.weaponObj->addComponent<engine::AudioSource>();
    for (size_t slot = 0; slot < kWeaponTable.size(); ++slot) {
        engine::Entity& weapon = rt.createEntity(std::string(kWeaponTable[slot].name), &rig.weaponObj->transform());
        auto& behavior = weapon.addComponentWith<WeaponBehavior>([&](WeaponBehavior& b) {
            b.InputComponent = &input;
            b.FPSPlayerComponent = rig.fps;
            b.mainCamTransform = rig.camera;
        });
        applyWeaponFigures(behavior, static_cast<int>(slot));
        behavior.haveWeapon = true;
        weapon.addComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.playOnWake = false; });
        weapons.weaponOrder.emplace_back(&weapon);
        weapon.setActive(false);
    }
}

void addTemplates(engine::Runtime& rt, FPSPlayer& p) {
    p.healthGuiObj = &readoutTemplate<fw::HealthReadout>(rt, "Health Readout", {-560, -320});
    p.hungerGuiObj = &readoutTemplate<fw::HungerReadout>(rt, "Hunger Readout", {-560, -290});
    p.thirstGuiObj = &readoutTemplate<fw::ThirstReadout>(rt, "Thirst Readout", {-560, -260});
    engine::Entity& help = templateEntity(rt, "Help Text");
    help.addComponentWith<fw::ScreenText>([](fw::ScreenText& t) { t.text = "Find the deer and take your shot"; });
    help.addComponent<fw::HelpText>();
    p.helpGuiObj = &help;
    p.CrosshairGuiObj = &overlayTemplate(rt, "Crosshair");
    p.hitmarkerGuiObj = &overlayTemplate(rt, "Hitmarker");
    engine::Entity& pain = overlayTemplate(rt, "Pain Fade");
    pain.addComponent<fw::PainFade>();
    p.painFadeObj = &pain;
    engine::Entity& fade = overlayTemplate(rt, "Level Fade");
    fade.addComponent<fw::LevelFade>();
    p.levelLoadFadeObj = &fade;
    p.aimingReticle = "reticle_aim";
    p.hitmarkerReticle = "reticle_hit";
    p.pickupReticle = "reticle_pickup";
    p.swapReticle = "reticle_swap";
    p.noPickupReticle = "reticle_nopickup";
    p.painTexture = "pain";
}

}  // namespace

PlayerRig PlayerRig::build(engine::Runtime& rt, engine::Vector3 position) {
    PlayerRig rig;
    rig.root = &rt.createEntity("FPS Player Prefab");
    rig.player = &rt.createEntity("FPS Player", &rig.root->transform());
    rig.player->setTag("Player");
    rig.player->transform().setPosition(position);
    auto& input = rig.player->addComponent<InputControl>();
    rig.player->addComponent<engine::CharacterMover>();
    rig.player->addComponent<fw::FPSWalker>();
    rig.player->addComponent<fw::Ironsights>();
    rig.fps = &rig.player->addComponentWith<FPSPlayer>([](FPSPlayer& p) {
        for (const LevelConstants& level : kLevelCatalogue) p.currentEnemies.push_back(level.announcedTarget);
        p.TotalEnemies.assign(kLevelCatalogue.size(), 0);
    });
    input.FPSPlayerComponent = rig.fps;
    for (int i = 0; i < 2; ++i) rig.player->addComponentWith<engine::AudioSource>([](engine::AudioSource& s) {
        s.playOnWake = false;
    });

    rig.cameraParent = &rt.createEntity("Camera Pivot", &rig.player->transform());
    rig.cameraParent->transform().setLocalPosition({0, 0.75f, 0});
    rig.cameraParent->addComponent<fw::MouseLook>();
    rig.cameraParent->addComponentWith<fw::PauseMenu>([&](fw::PauseMenu& m) { m.FPSPlayerComponent = rig.fps; })
        .setEnabled(false);
    rig.camera = &rt.createEntity("Main Camera", &rig.cameraParent->transform());
    rig.weaponObj = &rt.createEntity("Weapon", &rig.camera->transform());
    rig.camera->addComponentWith<CameraControl>([&](CameraControl& c) {
        c.weaponObj = rig.weaponObj;
        c.playerObj = rig.player;
    });
    addWeapons(rt, rig, input);
    rig.fps->FPSWeaponObj = rig.weaponObj;
    rig.fps->FPSCameraInstance = rig.cameraParent;
    addTemplates(rt, *rig.fps);
    return rig;
}
