/*
 * Drives the weapon in hand frame by frame: the aim ray may press or release fire on the shared
 * input, then the trigger is read and handed to the grenade, melee or gun handler. Guns and melee
 * weapons share `nextShotTime_` as the earliest time of the next action, and their hits start from
 * `castBullet`. Reloading is a timer that `Reload` starts and the gun handler completes, blocking
 * fire meanwhile. Trigger edges come from comparing this frame's state with `triggerWasHeld_`.
 */
#include "game/weapons/weapon_behavior.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "framework/hud/screen_overlay.h"
#include "game/wildlife/character_damage.h"
#include "game/level/extra_work.h"
#include "game/level/hunt_tally.h"
#include "game/weapons/firing_rules.h"
#include "game/weapons/input_control.h"
#include "game/wildlife/dear_controller_script.h"

namespace {

// Fire rates below this are treated as this, so a zero rate cannot fire a clip in no time.
constexpr float kShortestFireRate = 0.001f;

// Where a level startles on aim, the first automatic shot at a near deer startles these stags.
constexpr int kStartledOnAimStags = 5;
// Where a level forbids it, aiming at a forbidden animal while firing loses this many seconds later.
constexpr float kForbiddenAimLoseDelay = 2.0f;

void setOverlayEnabled(const engine::Handle<engine::Entity>& e, bool on) {
    if (auto* overlay = e ? e->getComponent<fw::ScreenOverlay>() : nullptr) overlay->setEnabled(on);
}

// A killed deer keeps its "Flesh" tag until it is removed seconds later; holding fire on it would
// empty the magazine into the carcass.
bool isCarcass(const engine::Entity& root) {
    // A root without a `CharacterDamage` component counts as living.
    const auto* damage = root.getComponent<CharacterDamage>();
    return damage && damage->hitPoints <= 0;
}

}  // namespace

void WeaponBehavior::describe(engine::OperationTable& ops) {
    ops.add("Reload", &WeaponBehavior::Reload);
    ops.add("SwitchFireMode", &WeaponBehavior::SwitchFireMode);
}

void WeaponBehavior::onWake() {
    myTransform = &transform();
}

void WeaponBehavior::onStart() {
    // The bow and the grenade are never fired by the aim ray, so the fire button must be there.
    const engine::Entity* pickup = weaponDropObj.get();
    if (InputComponent && InputComponent->FireButton && (isBowPickup(pickup) || isGrenadePickup(pickup)))
        InputComponent->FireButton->setActive(true);
}

void WeaponBehavior::onDisable() {
    // Put away mid-action: the pull, the swing and the reload step are lost, the rounds stay.
    shooting = false;
    pullingGrenade = false;
    meleeActive = false;
    lastReload = false;
    // If fire is still held when the weapon comes back, that counts as a new pull, which refills
    // the burst.
    triggerWasHeld_ = false;
}

void WeaponBehavior::onFrame() {
    // Must come before the trigger is read: the aim ray writes `fireHold`, and the shot it asks
    // for is then handled in this same frame.
    reportToInput();
    updateLookDirection();
    const bool ready = raised && InputComponent;
    if (ready && InputComponent->reloadPress) Reload();
    if (ready && InputComponent->fireModePress) SwitchFireMode();
    // A weapon that is not raised reads as a released trigger, whatever the input holds.
    const bool triggerHeld = ready && InputComponent->fireHold;
    if (isGrenade) {
        handleGrenadeFrame(triggerHeld);
    } else if (meleeSwingDelay > 0.0f) {
        handleMeleeFrame(triggerHeld);
    } else {
        handleGunFrame(triggerHeld);
    }
    // Stored after the handlers, which need the previous frame's value to tell a new press from a
    // held one.
    triggerWasHeld_ = triggerHeld;
}

void WeaponBehavior::reportToInput() {
    if (!InputComponent) return;
    InputComponent->CurrentWeapon = weaponDropObj;
    if (isBowPickup(weaponDropObj.get()) && InputComponent->FireButton)
        InputComponent->FireButton->setActive(true);
    WeaponAutomaticallyFiringRaycast();
}

// The early returns leave `fireHold` untouched, so a manual press still works there. Past them,
// the ray's result overrides the input each frame.
void WeaponBehavior::WeaponAutomaticallyFiringRaycast() {
    const engine::Entity* pickup = weaponDropObj.get();
    if (!InputComponent || !InputComponent->AutomaticFiring || isBowPickup(pickup) || isGrenadePickup(pickup))
        return;
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // Without a start point of its own the ray follows the bullets' aim.
    const engine::Entity* start = InputComponent->AutomaticFiringRaycastStartPoint.get();
    const engine::Vector3 from = start ? start->transform().position() : origin();
    const engine::Vector3 along = start ? start->transform().forward() : weaponLookDirection;
    const auto hit = physics->raycast(from, along, range, bulletMask);
    engine::Entity* struck = hit ? hit->entity() : nullptr;
    if (!struck) {
        aimAtNothing();
        return;
    }
    const engine::Entity& root = struck->transform().root().entity();
    // The tag is read from the root, since the ray strikes a child hit box, while the barrel is
    // known by the struck object's own name. A carcass fails this test and the next, so it ends in
    // `aimAtNothing`.
    if ((root.compareTag("Flesh") && !isCarcass(root)) || struck->name() == "ExplosiveBarrel") {
        // This branch does not change `fireHold`: the loss follows only if fire is already held,
        // by a press or from the frame before.
        aimAtTarget();
    } else if (root.compareTag("Not Flesh") && levelRules(runningLevelNo(runtime())).loseOnForbiddenAim) {
        showHitMarker(true);
        if (InputComponent->fireHold && FPSPlayerComponent)
            FPSPlayerComponent->invoke("GameOverFunc", kForbiddenAimLoseDelay);
    } else {
        aimAtNothing();
    }
}

void WeaponBehavior::aimAtTarget() {
    DearControllerScript* first = firstFleshDeer(runtime());
    if (first && isNear(*first) && levelRules(runningLevelNo(runtime())).startleOnAim) {
        startleStags(runtime(), kStartledOnAimStags, false);
        ExtraWork::running(runtime())->LevelNo = kSpentLevelNo;
    }
    showHitMarker(true);
    InputComponent->fireHold = true;
}

void WeaponBehavior::aimAtNothing() {
    InputComponent->fireHold = false;
    showHitMarker(false);
}

// Marker and crosshair are swapped together, so one replaces the other.
void WeaponBehavior::showHitMarker(bool on) {
    if (!FPSPlayerComponent) return;
    setOverlayEnabled(FPSPlayerComponent->hitmarkerGuiTexture, on);
    setOverlayEnabled(FPSPlayerComponent->CrosshairGuiTexture, !on);
}

engine::Vector3 WeaponBehavior::origin() const {
    return mainCamTransform ? mainCamTransform->transform().position() : transform().position();
}

void WeaponBehavior::updateLookDirection() {
    weaponLookDirection = mainCamTransform ? mainCamTransform->transform().forward() : transform().forward();
}

void WeaponBehavior::handleGunFrame(bool triggerHeld) {
    // Checked before the trigger so a reload goes on with fire released, and a clip just filled
    // can fire in this frame.
    if (lastReload && now() >= reloadStartTime + reloadTime) finishReloadStep();
    if (!triggerHeld) {
        shooting = false;
        pressFired_ = false;
        return;
    }
    // Refilled only on a new press; a burst that has run out stays silent until fire is let go and
    // pressed again.
    if (!triggerWasHeld_) burstLeft_ = burstShots;
    if (bulletsLeft <= 0 && !lastReload) {
        if (!triggerWasHeld_) playSound(noammoSnd);
        shooting = false;
    }
    // A held trigger keeps its rhythm across frames: each shot is due one fire rate after the
    // last, unless the weapon was idle, when it fires now.
    const double t = time().time;
    while (mayShoot(triggerHeld) && t >= nextShotTime_) {
        // Less than a frame late, the next shot counts from the due time, so slow frames lose no
        // shots. With a rate of 0.02 s, a shot due at 10.00 and a 0.05 s frame at 10.03, the loop
        // fires for 10.00 and 10.02 and sets 10.04. After a longer idle it counts from now, so no
        // backlog is fired.
        const double base = t - nextShotTime_ < time().deltaTime ? nextShotTime_ : t;
        fireShot();
        nextShotTime_ = base + std::max(fireRate, kShortestFireRate);
    }
    if (bulletsLeft <= 0 && autoReload) Reload();
}

// Semi-automatic allows one shot per press, as `pressFired_` is cleared only on release; burst
// allows `burstLeft_` shots.
bool WeaponBehavior::mayShoot(bool triggerHeld) const {
    if (!triggerHeld || lastReload || bulletsLeft <= 0) return false;
    if (semiAuto && pressFired_) return false;
    return !burstFire || burstLeft_ > 0;
}

void WeaponBehavior::fireShot() {
    --bulletsLeft;
    if (burstFire) --burstLeft_;
    pressFired_ = true;
    shooting = true;
    shootStartTime = now();
    playSound(fireSnd);
    if (HuntTally* tally = huntTally()) tally->recordShot();
    playSound(shellSnd, shellDelay);
    playSound(boltSnd, boltDelay);
    // One round is spent however many bullets leave: a `projectileCount` of 8 takes one round,
    // records one shot and casts eight rays, each with its own spread. A count of zero still casts
    // one.
    for (int i = 0; i < std::max(1, projectileCount); ++i) castBullet(spreadDirection());
}

// Builds two axes across the aim and shifts the direction by a random point in a disc. The tangent
// turns the half-angle into the disc's radius at unit distance: 45 degrees gives 1, so an offset
// of (1, 0) tilts the bullet by the full 45.
engine::Vector3 WeaponBehavior::spreadDirection() {
    if (shotSpread <= 0.0f) return weaponLookDirection;
    const engine::Vector3 dir = weaponLookDirection.normalized();
    engine::Vector3 right = engine::Vector3::cross(engine::Vector3::up(), dir).normalized();
    // Aiming straight up or down makes the cross product vanish, so a fixed axis stands in.
    if (right == engine::Vector3::zero()) right = engine::Vector3::right();
    const engine::Vector3 up = engine::Vector3::cross(dir, right);
    const engine::Vector2 offset = runtime().random().insideUnitCircle();
    const float reach = std::tan(shotSpread * engine::Mathf::kDeg2Rad);
    return (dir + right * (offset.x * reach) + up * (offset.y * reach)).normalized();
}

// A swing, once begun, strikes even if fire is let go, along the aim at the moment of the strike.
// With a delay of 0.3 and a rate of 0.2, a swing at 10.0 strikes at 10.3, and the larger value
// keeps the next swing from starting sooner.
void WeaponBehavior::handleMeleeFrame(bool triggerHeld) {
    const double t = time().time;
    if (triggerHeld && !meleeActive && t >= nextShotTime_) {
        meleeActive = true;
        shootStartTime = now();
        meleeStrikeTime_ = t + meleeSwingDelay;
        nextShotTime_ = t + std::max(fireRate, meleeSwingDelay);
        playSound(fireSnd);
    }
    if (meleeActive && t >= meleeStrikeTime_) {
        castBullet(weaponLookDirection);
        meleeActive = false;
    }
}

// Holding fire pulls the pin and letting go throws, so pull and throw fall in different frames.
void WeaponBehavior::handleGrenadeFrame(bool triggerHeld) {
    if (triggerHeld && !pullingGrenade && ammo > 0 && time().time >= nextShotTime_) {
        pullingGrenade = true;
    } else if (!triggerHeld && pullingGrenade) {
        throwGrenade();
    }
    shooting = pullingGrenade;
}

void WeaponBehavior::Reload() {
    const bool reloads = !isGrenade && meleeSwingDelay <= 0.0f;
    // The `lastReload` check matters because the gun handler calls this every frame while fire is
    // held on an empty clip; without it the timer would restart each time and never finish.
    if (!reloads || lastReload || bulletsLeft >= bulletsPerClip || ammo <= 0) return;
    lastReload = true;
    reloadStartTime = now();
    shooting = false;
    playSound(reloadSnd);
}

void WeaponBehavior::finishReloadStep() {
    const int perStep = bulletsToReload > 0 ? bulletsToReload : bulletsPerClip;
    // Loads the least of the step, the room in the clip and the reserve. With 12 of 30 left, a
    // step of 30 and 10 in reserve, it loads 10 and the reload ends at 22.
    const int loaded = std::min({perStep, bulletsPerClip - bulletsLeft, ammo});
    bulletsLeft += loaded;
    ammo -= loaded;
    if (bulletsLeft < bulletsPerClip && ammo > 0) {
        // Advanced from the step's due time, not from now, so late frames do not stretch a
        // stepwise reload.
        reloadStartTime += reloadTime;
        playSound(reloadSnd);
    } else {
        lastReload = false;
    }
}

// Each toggle clears the other mode's flag, so burst and semi-automatic are not both on
// afterwards.
void WeaponBehavior::SwitchFireMode() {
    if (!fireModeSelectable) return;
    if (burstAndAuto) {
        burstFire = !burstFire;
        semiAuto = false;
    } else {
        semiAuto = !semiAuto;
        burstFire = false;
    }
}

void WeaponBehavior::playSound(const std::shared_ptr<const engine::AudioClip>& clip, float delaySeconds) {
    if (!aSource || !clip) return;
    aSource->playOneShot(clip, engine::Prefs::getFloat("MusicValue"), delaySeconds);
}

// Narrowed to fit the public float time fields; shot and strike times stay in double, because
// float steps grow with game time, to about 2 ms past 16384 s.
float WeaponBehavior::now() const {
    return static_cast<float>(time().time);
}
