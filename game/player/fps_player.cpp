// The start-up and frame half of the player: companions, read-outs and crosshair, the in-game
// settings panel, the zoom state, and the crosshair and hit marker following the weapon's aim.
#include "game/player/fps_player.h"

#include <utility>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "framework/hud/level_fade.h"
#include "framework/hud/pause_menu.h"
#include "framework/npc/npc_registry.h"
#include "framework/player/fps_walker.h"
#include "framework/player/ironsights.h"
#include "framework/player/mouse_look.h"
#include "framework/player/world_recenter.h"
#include "game/player/camera_control.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

using engine::Prefs;

namespace {

// Null for an empty handle as well as for an object without an overlay, so callers need only one
// test.
fw::ScreenOverlay* overlayOf(const engine::Handle<engine::Entity>& e) {
    return e ? e->getComponent<fw::ScreenOverlay>() : nullptr;
}

void setOverlayEnabled(const engine::Handle<engine::Entity>& e, bool on) {
    if (fw::ScreenOverlay* o = overlayOf(e)) o->setEnabled(on);
}

/// How far the crosshair looks for what the weapon points at, and how far ahead it sits when
/// nothing is there.
constexpr float kCrosshairRange = 100;
constexpr float kCrosshairFallback = 2000;

/// The tap-or-hold delay of each zoom mode of the sights.
float zoomDelayFor(fw::ZoomMode mode, float current) {
    // zoomState flips the zoom on a press and ends it on a release that comes later than this
    // delay. With 0 the zoom lasts while the input is held; with 999 a release practically never
    // ends it, so each press toggles. With 0.4 a tap of 0.2 s leaves the zoom on until the next
    // press, while a press of 1 s ends it on release. Custom keeps the delay already set.
    switch (mode) {
        case fw::ZoomMode::hold:
            return 0;
        case fw::ZoomMode::toggle:
            return 999;
        case fw::ZoomMode::both:
            return 0.4f;
        case fw::ZoomMode::custom:
            break;
    }
    return current;
}

}  // namespace

void FPSPlayer::describe(engine::OperationTable& ops) {
    ops.add("enemiesByLevel", &FPSPlayer::enemiesByLevel);
    ops.add("CurrentStatusOfGame", &FPSPlayer::CurrentStatusOfGame);
    ops.add("MissionCompleteFunc", &FPSPlayer::MissionCompleteFunc);
    ops.add("GameOverFunc", &FPSPlayer::GameOverFunc);
    ops.add("TimeStop", &FPSPlayer::TimeStop);
    ops.add("PauseFunc", &FPSPlayer::PauseFunc);
    ops.add("ResumeFunc", &FPSPlayer::ResumeFunc);
    ops.add("RestartFunc", &FPSPlayer::RestartFunc);
    ops.add("HomeFunc", &FPSPlayer::HomeFunc);
    ops.add("NextFunc", &FPSPlayer::NextFunc);
    ops.add("RestartMap", &FPSPlayer::RestartMap);
    ops.add("Die", &FPSPlayer::Die);
    ops.add("UpdateHunger", &FPSPlayer::UpdateHunger);
    ops.add("UpdateThirst", &FPSPlayer::UpdateThirst);
    ops.add("ActivateBulletTime", &FPSPlayer::ActivateBulletTime);
    ops.add("SettingFunc", &FPSPlayer::SettingFunc);
    ops.add("BackSettingFunc", &FPSPlayer::BackSettingFunc);
    ops.add("DefaultSliderValues", &FPSPlayer::DefaultSliderValues);
    ops.add("UpdateReticle", &FPSPlayer::UpdateReticle);
    ops.add("UpdateHitmarker", &FPSPlayer::UpdateHitmarker);
    ops.add("UpdateHitTime", &FPSPlayer::UpdateHitTime);
    ops.add("VaultFunc", &FPSPlayer::VaultFunc);
    ops.add("VaultPlayFunc", &FPSPlayer::VaultPlayFunc);
    ops.add("EquipedWeaponsFunc", &FPSPlayer::EquipedWeaponsFunc);
    ops.add("UnEquipedWeaponsFunc", &FPSPlayer::UnEquipedWeaponsFunc);
    ops.add("UnEquipedPanelVaultPanelBackFunc", &FPSPlayer::UnEquipedPanelVaultPanelBackFunc);
    ops.add("UnEquipedPanelVaultPanelPlayFunc", &FPSPlayer::UnEquipedPanelVaultPanelPlayFunc);
    ops.add("AutomaticFiringToggleFunc", &FPSPlayer::AutomaticFiringToggleFunc);
    ops.add("AutomaticFiringPlayerPref", &FPSPlayer::AutomaticFiringPlayerPref);
}

void FPSPlayer::onWake() {
    enemiesByLevel();
}

// The order matters: `PlayerHealth` is found before createReadouts writes to it, and
// createOverlays makes the health display that createReadouts then fills.
void FPSPlayer::onStart() {
    delayInVantorRewarded = Prefs::getFloat("DelayTime");
    CurrentStatusOfGame();
    if (removePrefabRoot) removeRoot();
    PlayerHealth = runtime().findWithTag("PlayerHealth");
    showHealthValue();
    findCompanions();

    for (engine::AudioSource* s : entity().getComponents<engine::AudioSource>()) aSources.emplace_back(s);
    // The sources are told apart by their order on the object alone: the first plays general
    // sounds, the second the hit marker. Swapping them in the scene swaps their roles.
    if (!aSources.empty()) otherfx = aSources[0];
    if (aSources.size() > 1) hitmarkfx = aSources[1];
    for (auto* s : {otherfx.get(), hitmarkfx.get()}) {
        if (s) s->setSpatialBlend(0);
    }

    // The scale belongs to the runtime, not to this object, so a 0 left by the settings panel
    // would otherwise hold the new level still.
    runtime().setTimeScale(1);
    initialFixedTime = time().fixedDeltaTime;
    usePressTime = 0;
    useReleaseTime = -8;
    separateLayers();
    startLevelFade(false, 2);
    createOverlays();
    createReadouts();
}

void FPSPlayer::separateLayers() {
    // Weapon, ragdoll and pickup layers that must never push each other or the player.
    static constexpr std::pair<int, int> kApart[] = {{11, 12}, {12, 12}, {8, 2}, {8, 13},
                                                     {8, 12},  {8, 11},  {8, 10}};
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    for (auto [a, b] : kApart) physics->ignoreLayerCollision(a, b);
}

// Every child is detached, not just the player, because destroying the parent takes along whatever
// still hangs under it. A player that is already at the root is left as it is.
void FPSPlayer::removeRoot() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    parent->detachChildren();
    runtime().destroy(parent->entity());
}

// The camera is the way to the rest: its parent carries the mouse look and the pause menu, and its
// weapon object holds the weapon inventory. With no camera control in the scene those look and
// menu handles are not filled here.
void FPSPlayer::findCompanions() {
    IronsightsComponent = entity().getComponent<fw::Ironsights>();
    InputComponent = entity().getComponent<InputControl>();
    FPSWalkerComponent = entity().getComponent<fw::FPSWalker>();
    WorldRecenterComponent = entity().getComponent<fw::WorldRecenter>();
    CameraControlComponent = runtime().findObjectOfType<CameraControl>();
    if (CameraControlComponent) {
        mainCamTransform = &CameraControlComponent->entity();
        weaponObj = CameraControlComponent->weaponObj;
        if (engine::Transform* camParent = CameraControlComponent->transform().parent()) {
            MouseLookComponent = camParent->entity().getComponent<fw::MouseLook>();
            MainMenuComponent = camParent->entity().getComponent<fw::PauseMenu>();
        }
    }
    if (weaponObj) PlayerWeaponsComponent = weaponObj->getComponentInChildren<PlayerWeapons>(true);
    menuDisplayed = false;
    NPCMgrObj = runtime().find("NPC Manager");
    if (NPCMgrObj) NPCRegistryComponent = NPCMgrObj->getComponent<fw::NPCRegistry>();
}

// Positions are fractions of the screen, so 0.5, 0.5 is its centre. A template that is not set
// yields an empty handle, which the later overlay code tolerates.
void FPSPlayer::createOverlays() {
    const engine::Quaternion facing = transform().rotation();
    auto make = [&](const engine::Handle<engine::Entity>& from,
                    engine::Vector3 at) -> engine::Handle<engine::Entity> {
        if (!from) return nullptr;
        engine::Entity& e = runtime().instantiate(*from, nullptr, at, facing);
        e.setActive(true);
        return &e;
    };
    healthGuiObjInstance = make(healthGuiObj, engine::Vector3::zero());
    if (showHelpText) helpGuiObjInstance = make(helpGuiObj, engine::Vector3::zero());
    CrosshairGuiObjInstance = make(CrosshairGuiObj, {0.5f, 0.5f, 0});
    CrosshairGuiTexture = CrosshairGuiObjInstance;
    if (fw::ScreenOverlay* cross = overlayOf(CrosshairGuiTexture)) cross->texture = aimingReticle;
    hitmarkerGuiObjInstance = make(hitmarkerGuiObj, {0.5f, 0.5f, 0});
    hitmarkerGuiTexture = hitmarkerGuiObjInstance;
    if (fw::ScreenOverlay* marker = overlayOf(hitmarkerGuiTexture)) {
        marker->texture = hitmarkerReticle;
        // Off until UpdateHitmarker sees a hit. As `hitTime` starts at -10, the 0.3 s window is
        // long over at time 0 and no marker flashes at start.
        marker->setEnabled(false);
    }

    // Of these alphas only the pickup one lasts: crosshairAlpha recomputes the reticle's each
    // frame and placeCrosshair the marker's.
    pickupReticleColor.a = 0.5f;
    if (crosshairEnabled) {
        reticleColor.a = 0.25f;
        if (fw::ScreenOverlay* marker = overlayOf(hitmarkerGuiTexture)) marker->color = hitmarkerColor;
    } else {
        reticleColor.a = 0;
        for (auto* o : {overlayOf(CrosshairGuiTexture), overlayOf(hitmarkerGuiTexture)}) {
            if (o) o->color = reticleColor;
        }
    }
}

void FPSPlayer::createReadouts() {
    if (healthGuiObjInstance) {
        HealthText = healthGuiObjInstance->getComponent<fw::HealthReadout>();
        HealthText2.clear();
        for (auto* r : healthGuiObjInstance->getComponentsInChildren<fw::HealthReadout>(true)) {
            HealthText2.emplace_back(r);
            r->healthGui = hitPoints;
        }
        healthGuiText = healthGuiObjInstance->getComponent<fw::ScreenText>();
        if (!showHealth) healthGuiObjInstance->setActive(false);
    }
    if (PlayerHealth) {
        if (auto* text = PlayerHealth->getComponent<engine::Text>())
            text->text = std::to_string(engine::Mathf::roundToInt(hitPoints));
    }
    // Serves hunger and thirst alike: the read-out type is deduced from the `main` handle and
    // `field` is the member to fill. All read-outs under the copy get the starting value, so none
    // shows its own default first.
    auto makeNeed = [&](const engine::Handle<engine::Entity>& from, auto& instance, auto& main, auto& copies,
                        auto& text, auto field, float value) {
        if (!from) return;
        engine::Entity& e =
            runtime().instantiate(*from, nullptr, engine::Vector3::zero(), transform().rotation());
        e.setActive(true);
        instance = &e;
        using Readout = std::remove_pointer_t<decltype(main.get())>;
        main = e.getComponent<Readout>();
        copies.clear();
        for (Readout* r : e.getComponentsInChildren<Readout>(true)) {
            copies.emplace_back(r);
            (*r).*field = value;
        }
        text = e.getComponent<fw::ScreenText>();
    };
    if (usePlayerHunger) {
        makeNeed(hungerGuiObj, hungerGuiObjInstance, HungerText, HungerText2, HungerGUIText,
                 &fw::HungerReadout::hungerGui, hungerPoints);
    }
    if (usePlayerThirst) {
        makeNeed(thirstGuiObj, thirstGuiObjInstance, ThirstText, ThirstText2, ThirstGUIText,
                 &fw::ThirstReadout::thirstGui, thirstPoints);
    }
}

void FPSPlayer::startLevelFade(bool fadeOut, float seconds) {
    if (!levelLoadFadeObj) return;
    engine::Entity& e = runtime().instantiate(*levelLoadFadeObj);
    e.setActive(true);
    if (auto* fade = e.getComponent<fw::LevelFade>()) {
        fade->startFade(engine::Color::black(), seconds,
                        fadeOut ? fw::FadeMode::fadeOut : fw::FadeMode::fadeIn);
    }
}

// The order carries data within the frame. `dzAiming` is copied before crosshairVisibility reads
// it, the delay is chosen before zoomState compares against it, and zoomState settles `zoomed` and
// `zoomStopTime` before the crosshair steps use them. Placing the crosshair waits for onLateFrame.
void FPSPlayer::onFrame() {
    if (MouseLookComponent) dzAiming = MouseLookComponent->dzAiming;
    backKey();
    // The countdown goes on from the value onStart loaded and is saved each frame, so it survives
    // a level change. It runs on below zero.
    delayInVantorRewarded -= time().deltaTime;
    Prefs::setFloat("DelayTime", delayInVantorRewarded);
    applySettingsPanel();
    pauseInputs();
    bulletTimeTick();
    zoomDelayFromSights();
    vitalsTicks();
    zoomState();
    crosshairSizeTick();
    UpdateHitmarker();
    crosshairVisibility();
    crosshairAlpha();
    useInput();
}

// Sliders are polled while the panel is open rather than reported by events, and the values are
// saved on each such frame. With the panel closed nothing is applied, so moving a slider from code
// has no effect until it opens.
void FPSPlayer::applySettingsPanel() {
    if (!SettingPanel || !SettingPanel->activeSelf()) return;
    if (MusicSlider && !SoundMusicAudioSource.empty() && SoundMusicAudioSource[0]) {
        SoundMusicAudioSource[0]->setVolume(MusicSlider->value());
        Prefs::setFloat("MusicValue", SoundMusicAudioSource[0]->volume());
    }
    // Rebuilt from scratch, or the list would grow by all the weapon sources on each frame the
    // panel is open.
    allAudioSources.clear();
    if (FPSWeaponObj && SoundSlider) {
        for (engine::AudioSource* s : FPSWeaponObj->getComponentsInChildren<engine::AudioSource>(true)) {
            allAudioSources.emplace_back(s);
            s->setVolume(SoundSlider->value());
            Prefs::setFloat("SoundValue", s->volume());
            // The click source follows the sound slider from inside the loop, so it is reached
            // only when the weapon object has at least one audio source.
            if (SoundMusicAudioSource.size() > 1 && SoundMusicAudioSource[1])
                SoundMusicAudioSource[1]->setVolume(s->volume());
        }
    }
    if (FPSCameraInstance && SensitivitySlider) {
        if (auto* look = FPSCameraInstance->getComponent<fw::MouseLook>()) {
            look->sensitivity = SensitivitySlider->value();
            Prefs::setFloat("GameSensitivityFinal", look->sensitivity);
        }
    }
}

void FPSPlayer::SettingFunc() {
    stopMusic();
    runtime().setTimeScale(0);
    if (SettingPanel) SettingPanel->setActive(true);
}

void FPSPlayer::BackSettingFunc() {
    playMusic();
    // Sets full speed, not the scale that was in force when the panel opened.
    runtime().setTimeScale(1);
    if (SettingPanel) SettingPanel->setActive(false);
}

// Moves only the sliders; volumes, sensitivity and their saved values follow in the next
// applySettingsPanel with the panel open. Automatic firing is applied here directly.
void FPSPlayer::DefaultSliderValues() {
    if (MusicSlider) MusicSlider->setValue(0.8f);
    if (SoundSlider) SoundSlider->setValue(0.8f);
    if (SensitivitySlider) SensitivitySlider->setValue(4);
    // The toggle's own notice would apply the same choice twice; it is applied once below.
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOnWithoutNotify(false);
    AutomaticFiringToggleFunc();
}

void FPSPlayer::zoomDelayFromSights() {
    if (IronsightsComponent) zoomDelay = zoomDelayFor(IronsightsComponent->zoomMode, zoomDelay);
}

// Turns the held input into single press and release events: `zoomStartState` is set once a press
// is handled, `zoomEndState` once a release is. Reloading, crawling, a hidden weapon or one that
// cannot zoom counts as a release even while the input is held.
void FPSPlayer::zoomState() {
    WeaponBehavior* w = currentWeapon();
    fw::FPSWalker* walker = FPSWalkerComponent.get();
    const bool held = InputComponent && InputComponent->zoomHold;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool proneMoving = walker && walker->proneMoving;
    const bool weaponHidden = walker && walker->hideWeapon;
    const float t = now();
    const float scale = time().timeScale;
    if (held && w && w->canZoom && !blockState && !reloading && !proneMoving && !weaponHidden) {
        if (!zoomStartState) {
            zoomStart = t;
            zoomStartState = true;
            zoomEndState = false;
            if (zoomEnd - t < zoomDelay * scale) zoomed = !zoomed;
        }
    } else {
        // A block is cleared only by letting go of the input, so holding on after a block cannot
        // start a zoom.
        if (!held) blockState = false;
        if (!zoomEndState) {
            zoomEnd = t;
            zoomEndState = true;
            zoomStartState = false;
            // The stamps are in game time, which slows with the time scale, so the delay is scaled
            // to stay constant in real time. At scale 0.35 a delay of 0.4 becomes 0.14 game
            // seconds, still 0.4 s for the player.
            if (t - zoomStart > zoomDelay * scale) zoomed = false;
        }
    }
    if (proneMoving) {
        // Leaves the flags as after a release, so an input still held when the crawl ends counts
        // as a new press and zooms again.
        zoomed = false;
        zoomStartState = false;
        zoomEndState = true;
        if (!zoomBtnState) {
            zoomStopTime = t;
            zoomBtnState = true;
        }
    } else if (zoomed) {
        zoomBtnState = false;
    } else if (!zoomBtnState) {
        // Stamped once per zoom end, guarded by `zoomBtnState`. Stamping every frame would keep
        // pushing back the 0.2 s that crosshairVisibility waits.
        zoomStopTime = t;
        zoomBtnState = true;
    }
}

// Both sides derive from the screen width, so the square keeps its shape on any aspect. At 1280
// wide and size 0.04 it is 51.2 pixels, and the offset of -25.6 centres it on its object. Nothing
// is rewritten until the width or the size changes.
void FPSPlayer::crosshairSizeTick() {
    const float width = screenWidth();
    if (oldWidth == width && crossRect.width == crosshairSize * width) return;
    crossRect.width = crossRect.height = crosshairSize * width;
    crossRect.x = -crossRect.width / 2;
    crossRect.y = -crossRect.height / 2;
    for (auto* o : {overlayOf(CrosshairGuiTexture), overlayOf(hitmarkerGuiTexture)}) {
        if (o) o->pixelInset = crossRect;
    }
    oldWidth = width;
}

// Shows the marker for 0.3 s after `hitTime`. `hitMarkerState` makes the sound play once per hit;
// UpdateHitTime clears it, so a second hit inside the window restarts the time and sounds again.
// No marker starts while the weapon has a swing delay or its melee is active.
void FPSPlayer::UpdateHitmarker() {
    if (now() >= hitTime + 0.3f) {
        hitMarkerState = false;
        setOverlayEnabled(hitmarkerGuiTexture, false);
        return;
    }
    WeaponBehavior* w = currentWeapon();
    if (hitMarkerState || (w && (w->meleeSwingDelay != 0 || w->meleeActive))) return;
    setOverlayEnabled(hitmarkerGuiTexture, true);
    if (hitmarkfx && hitMarker) hitmarkfx->playOneShot(hitMarker, 1);
    hitMarkerState = true;
}

void FPSPlayer::UpdateHitTime() {
    hitTime = now();
    hitMarkerState = false;
}

// True selects the aiming reticle, false the pickup texture. The colour set here lasts only until
// the next crosshairAlpha, so the pickup colour needs a call in each frame it should show; the
// texture stays.
void FPSPlayer::UpdateReticle(bool reticleType) {
    fw::ScreenOverlay* cross = overlayOf(CrosshairGuiTexture);
    if (reticleType) {
        if (cross) {
            cross->texture = aimingReticle;
            cross->color = reticleColor;
        }
        crosshairTextureState = false;
    } else {
        if (cross) {
            cross->texture = pickupTex;
            cross->color = pickupReticleColor;
        }
        crosshairTextureState = true;
    }
}

void FPSPlayer::crosshairVisibility() {
    fw::ScreenOverlay* cross = overlayOf(CrosshairGuiTexture);
    WeaponBehavior* w = currentWeapon();
    if (!cross || !w) return;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    // Third person overrides everything, even a reload. Otherwise a zoomed view keeps the
    // crosshair only with dead-zone aiming, unless zooming means blocking, or when the weapon asks
    // for it.
    const bool show =
        (!reloading && (!zoomed || (dzAiming && !w->zoomIsBlock) || w->showZoomedCrosshair)) || thirdPerson;
    const float t = now();
    if (show) {
        // A weapon that does not reload a full clip at once must wait out its reload time: started
        // at 10 with a time of 2, the crosshair returns after 12.
        const bool reloaded =
            w->bulletsToReload == w->bulletsPerClip || w->reloadStartTime + w->reloadTime < t;
        if (reloaded && t > zoomStopTime + 0.2f && !cross->enabled()) {
            cross->setEnabled(true);
            crosshairVisibleState = true;
        }
    } else if ((w->meleeSwingDelay == 0 || w->zoomIsBlock) && !w->unarmed && cross->enabled()) {
        // Reached only for an armed weapon without a swing delay, or one whose zoom is a block;
        // for others the crosshair stays as it was.
        cross->setEnabled(false);
        crosshairVisibleState = false;
    }
}

void FPSPlayer::crosshairAlpha() {
    WeaponBehavior* w = currentWeapon();
    const float alpha = crosshairEnabled && w && w->showAimingCrosshair ? aimingAlpha() : 0.0f;
    reticleColor.a = alpha;
    if (fw::ScreenOverlay* cross = overlayOf(CrosshairGuiTexture)) cross->color = reticleColor;
}

float FPSPlayer::aimingAlpha() const {
    const fw::WeaponPivot* pivot = WeaponPivotComponent.get();
    // Without dead-zone zooming, or without a pivot, the reticle is at 0.25, raised to 0.5 while
    // looking moves in a dead zone. With it, third person comes first, then the zoom, and an
    // unzoomed view shows the reticle only in leading sway.
    if (!pivot || !pivot->deadzoneZooming) return pivot && pivot->deadzoneLooking ? 0.5f : 0.25f;
    if (CameraControlComponent && CameraControlComponent->thirdPersonActive) return 0.25f;
    if (zoomed) return 0.5f;
    return pivot->swayLeadingMode ? 0.25f : 0.0f;
}

void FPSPlayer::onLateFrame() {
    placeCrosshair();
}

void FPSPlayer::placeCrosshair() {
    const engine::Vector3 target = crosshairTarget();
    crosshairPos = target;
    if (CrosshairGuiObjInstance) {
        engine::Transform& cross = CrosshairGuiObjInstance->transform();
        // The factor grows with frame time: at 0.005 s it is 0.4, so 40 percent of the remaining
        // way is covered, and at 0.0125 s it reaches 1, right on the target.
        const float factor = time().smoothDeltaTime * 20 * 4;
        cross.setPosition(engine::Vector3::lerp(cross.position(), target, factor));
        // Copies the eased position, not the target, so marker and crosshair stay together while
        // moving.
        if (hitmarkerGuiObjInstance) hitmarkerGuiObjInstance->transform().setPosition(cross.position());
    }
    hitmarkerColor.a = 0.2f;
    if (fw::ScreenOverlay* marker = overlayOf(hitmarkerGuiTexture)) marker->color = hitmarkerColor;
}

// Anything but a dead zone or `raycastCrosshair` rests at the centre, as does a view lacking
// weapon, physics or camera. The ray starts at the camera but follows the weapon's look direction,
// so the crosshair marks what the weapon points at.
engine::Vector3 FPSPlayer::crosshairTarget() {
    const engine::Vector3 centre{0.5f, 0.5f, 0};
    const bool deadZone = MouseLookComponent && MouseLookComponent->dzAiming;
    if (!deadZone && !raycastCrosshair) return centre;
    const WeaponBehavior* w = currentWeapon();
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    const engine::Camera* camera = mainCamTransform ? mainCamTransform->getComponent<engine::Camera>() : nullptr;
    if (!w || !physics || !camera) return centre;
    const engine::Transform& cam = mainCamTransform->transform();
    const auto found = w->unarmed ? std::nullopt
                                  : physics->raycast(cam.position(), w->weaponLookDirection, kCrosshairRange, rayMask);
    if (found) {
        // `hit` is shared with the reach ray, so it holds the result of whichever wrote last; a
        // miss here leaves it untouched.
        hit = *found;
        return screenFraction(*camera, hit.point);
    }
    if (w->unarmed) return centre;
    // So far out, the gap between weapon and eye hardly counts: an offset of 0.5 turns the
    // direction by about 0.014 degrees.
    return screenFraction(*camera, w->origin() + pivotForward() * kCrosshairFallback);
}

// Pixels become the fractions the overlays are placed by: 640 of 1280 gives 0.5. The raw pixel
// point stays in `camCrosshairPos`.
engine::Vector3 FPSPlayer::screenFraction(const engine::Camera& camera, engine::Vector3 world) {
    const engine::Vector2 screen = screenSize();
    camCrosshairPos = camera.worldToScreenPoint(world, screen);
    return {camCrosshairPos.x / screen.x, camCrosshairPos.y / screen.y, 0};
}

// Prefers the pivot's child, then the pivot itself, then the player's look direction, so a
// direction exists even without a pivot.
engine::Vector3 FPSPlayer::pivotForward() const {
    const fw::WeaponPivot* pivot = WeaponPivotComponent.get();
    if (pivot && pivot->childTransform) return pivot->childTransform->transform().forward();
    if (pivot) return pivot->transform().forward();
    return lookDirection();
}

// Null without an inventory or with no weapon in hand; callers have to test it.
WeaponBehavior* FPSPlayer::currentWeapon() const {
    return PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get() : nullptr;
}

float FPSPlayer::now() const {
    return static_cast<float>(time().time);
}

float FPSPlayer::screenWidth() const {
    return screenSize().x;
}

// The fixed size stands in when there is no UI system, so fractions and crosshair size can still
// be worked out.
engine::Vector2 FPSPlayer::screenSize() const {
    auto* ui = runtime().getSystem<engine::UiSystem>();
    return ui ? ui->screenSize() : engine::Vector2{1280.0f, 720.0f};
}
