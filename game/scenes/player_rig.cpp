#include "game/scenes/player_rig.h"

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "framework/camera/gun_sway.h"
#include "framework/camera/horizontal_bob.h"
#include "framework/camera/vertical_bob.h"
#include "framework/camera/visible_body.h"
#include "framework/hud/health_readout.h"
#include "framework/hud/help_text.h"
#include "framework/hud/hunger_readout.h"
#include "framework/hud/level_fade.h"
#include "framework/hud/pain_fade.h"
#include "framework/hud/pause_menu.h"
#include "framework/hud/screen_overlay.h"
#include "framework/hud/screen_text.h"
#include "framework/hud/thirst_readout.h"
#include "framework/player/footsteps.h"
#include "framework/player/fps_walker.h"
#include "framework/player/weapon_pivot.h"
#include "framework/player/ironsights.h"
#include "framework/player/mouse_look.h"
#include "framework/weapons/thrown_grenade.h"
#include "game/audio/sound_library.h"
#include "game/data/game_layers.h"
#include "game/data/level_catalogue.h"
#include "game/level/hunt_tally.h"
#include "game/player/camera_control.h"
#include "game/player/fps_player.h"
#include "game/player/scope_view.h"
#include "game/scenes/hud_layout.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_table.h"

namespace {

/// Deer and their head hit boxes walk through the orbiting camera's line of sight.
/// The player's own leaning upper body does not pull it in either. Tree crowns do: the camera
/// never looks out from inside the needles.
constexpr engine::LayerMask kCameraClipMask =
    (engine::PhysicsWorld::kDefaultLayers | (engine::LayerMask{1} << GameLayers::kCrown)) &
    ~(engine::LayerMask{1} << GameLayers::kFlesh) & ~(engine::LayerMask{1} << GameLayers::kHead) &
    ~(engine::LayerMask{1} << GameLayers::kPlayerLean);
/// A head-sized ball where the walker holds the upper body.
constexpr float kLeanRadius = 0.15f;

/// The upper body the walker leans out: NPCs perceive and shoot at it. On a layer of its own
/// that the player's layer passes through, so the walker's own moves and casts ignore it.
void addLean(engine::Runtime& rt, engine::Entity& player, fw::FPSWalker& walker) {
    engine::Entity& lean = rt.createEntity("Lean", &player.transform());
    lean.setLayer(GameLayers::kPlayerLean);
    walker.leanObj = &lean;
    walker.leanCol = &lean.addComponentWith<engine::SphereCollider>(
        [](engine::SphereCollider& c) { c.setRadius(kLeanRadius); });
    if (auto* physics = rt.getSystem<engine::PhysicsWorld>())
        physics->ignoreLayerCollision(player.layer(), GameLayers::kPlayerLean);
}

engine::Entity& templateEntity(engine::Runtime& rt, const std::string& name) {
    engine::Entity& e = rt.createEntity(name);
    e.setActive(false);
    return e;
}

/// A read-out: a text object with a second copy among its children (the shadow behind it).
/// Offsets count from the screen's bottom left corner, where the player instantiates it.
template <class Readout>
engine::Entity& readoutTemplate(engine::Runtime& rt, const std::string& name, const std::string& prefix,
                                engine::Vector2 offset) {
    engine::Entity& e = templateEntity(rt, name);
    e.addComponentWith<fw::ScreenText>([&](fw::ScreenText& t) { t.pixelOffset = offset; });
    e.addComponentWith<Readout>([&](Readout& r) { r.prefix = prefix; });
    engine::Entity& shadow = rt.createEntity(name + " Shadow", &e.transform());
    shadow.addComponentWith<fw::ScreenText>([&](fw::ScreenText& t) {
        t.pixelOffset = {offset.x + 2, offset.y - 2};
        t.color = engine::Color::black();
    });
    shadow.addComponentWith<Readout>([&](Readout& r) { r.prefix = prefix; });
    return e;
}

engine::Entity& overlayTemplate(engine::Runtime& rt, const std::string& name) {
    engine::Entity& e = templateEntity(rt, name);
    e.addComponent<fw::ScreenOverlay>();
    return e;
}

/// The frag grenade as it leaves the hand: it bounces, and its fuse sets off the blast.
engine::Entity& thrownGrenadeTemplate(engine::Runtime& rt) {
    engine::Entity& e = templateEntity(rt, "Thrown Grenade");
    e.addComponent<engine::SphereCollider>().setRadius(0.05f);
    e.addComponent<engine::RigidBody>();
    e.addComponent<fw::ThrownGrenade>().explosion.sound = SoundLibrary::shared()->clip("Explosion");
    return e;
}

/// The weapon's clips by the names in its catalogue row; an empty name is no sound.
void giveSounds(WeaponBehavior& w, const WeaponEntry::Sounds& names, const SoundLibrary& sounds) {
    auto clip = [&](std::string_view name) { return name.empty() ? nullptr : sounds.clip(name); };
    w.fireSnd = clip(names.fire);
    w.reloadSnd = clip(names.reload);
    w.noammoSnd = clip(names.empty);
    w.switchSnd = clip(names.swap);
    w.shellSnd = clip(names.shell);
    w.boltSnd = clip(names.bolt);
    w.impactSounds.clips = {sounds.clip("Impact Ground"), sounds.clip("Impact Wood"), sounds.clip("Impact Flesh"),
                            sounds.clip("Impact Barrel")};
}

void addWeapons(engine::Runtime& rt, PlayerRig& rig, InputControl& input) {
    const std::shared_ptr<const SoundLibrary> sounds = SoundLibrary::shared();
    auto& weapons = rig.weaponObj->addComponentWith<PlayerWeapons>([&](PlayerWeapons& w) {
        w.InputComponent = &input;
        w.FPSPlayerComponent = rig.fps;
    });
    weapons.aSource = &rig.weaponObj->addComponent<engine::AudioSource>();
    engine::Entity& thrown = thrownGrenadeTemplate(rt);
    for (size_t slot = 0; slot < WeaponCatalogue::kWeapons.size(); ++slot) {
        // The pickup's name tells the firing rules which weapon is in hand.
        engine::Entity& pickup = templateEntity(rt, std::string(WeaponCatalogue::kWeapons[slot].pickupName));
        engine::Entity& weapon =
            rt.createEntity(std::string(WeaponCatalogue::kWeapons[slot].name), &rig.weaponObj->transform());
        auto& behavior = weapon.addComponentWith<WeaponBehavior>([&](WeaponBehavior& b) {
            b.InputComponent = &input;
            b.FPSPlayerComponent = rig.fps;
            b.mainCamTransform = rig.camera;
            b.weaponDropObj = &pickup;
        });
        applyWeaponFigures(behavior, static_cast<int>(slot));
        behavior.haveWeapon = true;
        if (behavior.isGrenade) {
            behavior.grenadeObj = &thrown;
            input.Grenade = &weapon;
        }
        behavior.aSource =
            &weapon.addComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.playOnWake = false; });
        giveSounds(behavior, WeaponCatalogue::kWeapons[slot].sounds, *sounds);
        weapons.weaponOrder.emplace_back(&weapon);
        weapon.setActive(false);
    }
    input.PlayerWeaponsComponent = &weapons;
    // The aim ray leaves from the eye along the view, as the bullets do.
    input.AutomaticFiringRaycastStartPoint = rig.camera;
}

/// The hit marker's tick, the pain and death cries and the bullet-time whooshes.
void giveSounds(FPSPlayer& p, const SoundLibrary& sounds) {
    p.hitMarker = sounds.clip("Hit Marker");
    p.painLittle = p.painBig = p.painDrown = sounds.clip("Pain");
    p.die = p.dieDrown = sounds.clip("Death");
    p.enterBulletTimeFx = sounds.clip("Bullet Time Enter");
    p.exitBulletTimeFx = sounds.clip("Bullet Time Exit");
}

/// The feet on their own source, so a step never cuts a cry short.
void addFootsteps(engine::Entity& player) {
    const std::shared_ptr<const SoundLibrary> sounds = SoundLibrary::shared();
    auto& source = player.addComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.playOnWake = false; });
    player.addComponentWith<fw::Footsteps>([&](fw::Footsteps& f) {
        f.source = &source;
        f.grassSteps = {sounds->clip("Step Grass")};
        f.sprintSteps = {sounds->clip("Step Sprint")};
        f.waterSteps = {sounds->clip("Step Water")};
        f.landSound = sounds->clip("Land");
    });
}

/// The player's own body: first-person arms, the full body and its weapon for the orbiting view.
engine::Entity& visibleBody(engine::Runtime& rt, engine::Entity& player) {
    engine::Entity& body = rt.createEntity("Visible Body", &player.transform());
    auto part = [&](const char* name) { return &rt.createEntity(name, &body.transform()); };
    body.addComponentWith<fw::VisibleBody>([&](fw::VisibleBody& v) {
        v.fpBodyRenderer = part("First Person Body");
        v.shadowBodyRenderer = part("Full Body");
        v.weaponRenderer = part("Third Person Weapon");
    });
    return body;
}

void addTemplates(engine::Runtime& rt, FPSPlayer& p) {
    // A column at the bottom left. The health read-out is made but kept hidden: the HUD's own
    // labelled figure shows the health, and two of them would only confuse.
    p.showHealth = false;
    p.healthGuiObj = &readoutTemplate<fw::HealthReadout>(rt, "Health Readout", "Health ", {24, 150});
    p.hungerGuiObj = &readoutTemplate<fw::HungerReadout>(rt, "Hunger Readout", "Hunger ", {24, 120});
    p.thirstGuiObj = &readoutTemplate<fw::ThirstReadout>(rt, "Thirst Readout", "Thirst ", {24, 90});
    engine::Entity& help = templateEntity(rt, "Help Text");
    // In the room the play screen's layout keeps for it, clear of the touch controls (its place
    // hangs from the bottom left corner, the origin the player puts the line's object at).
    const HudPlace& hint = HudLayout::place("Help Text");
    help.addComponentWith<fw::ScreenText>([&](fw::ScreenText& t) {
        t.text = "Find the deer and take your shot";
        t.pixelOffset = hint.offset - hint.size * 0.5f;
    });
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
    engine::Entity& body = visibleBody(rt, *rig.player);
    auto& walker =
        rig.player->addComponentWith<fw::FPSWalker>([&](fw::FPSWalker& w) { w.visibleBodyObj = &body; });
    addLean(rt, *rig.player, walker);
    // Before the camera, so it places the eye with this frame's bob.
    rig.player->addComponent<fw::VerticalBob>();
    rig.player->addComponent<fw::HorizontalBob>();
    rig.player->addComponent<fw::Ironsights>();
    rig.fps = &rig.player->addComponentWith<FPSPlayer>([](FPSPlayer& p) {
        for (const LevelConstants& level : kLevelCatalogue) p.currentEnemies.push_back(level.announcedTarget);
        p.TotalEnemies.assign(kLevelCatalogue.size(), 0);
    });
    input.FPSPlayerComponent = rig.fps;
    rig.player->addComponent<HuntTally>();
    for (int i = 0; i < 2; ++i)
        rig.player->addComponentWith<engine::AudioSource>(
            [](engine::AudioSource& s) { s.playOnWake = false; });
    giveSounds(*rig.fps, *SoundLibrary::shared());
    addFootsteps(*rig.player);

    // Beside the player, not under it: the camera places it, and the walker turns the body to it.
    rig.cameraParent = &rt.createEntity("Camera Pivot", &rig.root->transform());
    rig.cameraParent->transform().setPosition(position + engine::Vector3{0, 0.75f, 0});
    rig.cameraParent->addComponent<fw::MouseLook>();
    rig.cameraParent
        ->addComponentWith<fw::PauseMenu>([&](fw::PauseMenu& m) { m.FPSPlayerComponent = rig.fps; })
        .setEnabled(false);
    rig.camera = &rt.createEntity("Main Camera", &rig.cameraParent->transform());
    rig.weaponObj = &rt.createEntity("Weapon", &rig.camera->transform());
    rig.camera->addComponentWith<CameraControl>([&](CameraControl& c) {
        c.playerObj = rig.player;
        c.weaponObj = rig.weaponObj;
        c.offset = {0, 0.5f};
        c.clipMask = kCameraClipMask;
    });
    rig.camera->addComponent<engine::ClipPlayer>();
    rig.camera->addComponent<engine::AudioListener>();
    rig.camera->addComponentWith<ScopeView>([&](ScopeView& v) { v.FPSPlayerComponent = rig.fps; });
    rig.weaponObj->addComponent<fw::GunSway>();
    // The weapon hangs from its pivot, which turns with the weapon object.
    rig.fps->WeaponPivotComponent = &rig.weaponObj->addComponentWith<fw::WeaponPivot>(
        [&](fw::WeaponPivot& pivot) { pivot.childTransform = rig.weaponObj; });
    addWeapons(rt, rig, input);
    rig.fps->FPSWeaponObj = rig.weaponObj;
    rig.fps->FPSCameraInstance = rig.cameraParent;
    addTemplates(rt, *rig.fps);
    return rig;
}
