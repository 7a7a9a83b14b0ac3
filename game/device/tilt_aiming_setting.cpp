/*
 * Holds the tilt choice in the preferences alone: waking copies it to the toggle, a change writes
 * it back, and chosen() reads it afresh on each call.
 */
#include "game/device/tilt_aiming_setting.h"

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/toggle.h"

void TiltAimingSetting::describe(engine::OperationTable& ops) {
    ops.add("TiltAimingToggleFunc", &TiltAimingSetting::TiltAimingToggleFunc);
}

void TiltAimingSetting::onWake() {
    // Not notifying keeps this from running TiltAimingToggleFunc, which would ask permission
    // without a tap.
    if (toggle) toggle->setIsOnWithoutNotify(chosen());
}

void TiltAimingSetting::TiltAimingToggleFunc() {
    if (!toggle) return;
    const bool on = toggle->isOn();
    engine::Prefs::setInt("TiltAiming", on ? 1 : 0);
    auto* platform = runtime().getSystem<engine::Platform>();
    if (on && platform) platform->askTiltPermission();
}

bool TiltAimingSetting::chosen() {
    return engine::Prefs::getInt("TiltAiming") == 1;
}
