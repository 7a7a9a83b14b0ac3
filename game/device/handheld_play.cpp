#include "game/device/handheld_play.h"

#include "engine/core/runtime.h"
#include "engine/input/touch_controls.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "game/device/tilt_aiming_setting.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

void HandheldPlay::onEnable() {
    if (auto* platform = runtime().getSystem<engine::Platform>()) platform->setScreenKeptOn(true);
}

void HandheldPlay::onDisable() {
    auto* platform = runtime().getSystem<engine::Platform>();
    if (!platform) return;
    platform->setScreenKeptOn(false);
    platform->setTiltLook(false);
}

void HandheldPlay::onFrame() {
    buzzOnShot();
    if (auto* platform = runtime().getSystem<engine::Platform>()) platform->setTiltLook(tiltWanted());
}

void HandheldPlay::buzzOnShot() {
    WeaponBehavior* weapon = weapons ? weapons->CurrentWeaponBehaviorComponent.get() : nullptr;
    if (!weapon) return;
    // A weapon taken in hand brings its own last shot: that is no new one.
    if (weapon != watched_.get()) {
        watched_ = weapon;
        lastShot_ = weapon->shootStartTime;
        return;
    }
    if (weapon->shootStartTime == lastShot_) return;
    lastShot_ = weapon->shootStartTime;
    // The sound setting at 0 is a player who wants the phone quiet: no buzz either.
    if (engine::Prefs::getFloat("SoundValue") <= 0) return;
    if (auto* platform = runtime().getSystem<engine::Platform>()) platform->vibrate(kShotBuzz);
}

bool HandheldPlay::tiltWanted() const {
    // The thumbs' look area is out of reach under a panel (pause, briefing, outcome): so is the
    // tilt, or the view would wander behind the panel.
    const auto* touch = runtime().getSystem<engine::TouchControls>();
    return touch && !touch->suspended() && TiltAimingSetting::chosen();
}
