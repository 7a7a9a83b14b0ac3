#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"

namespace engine {
class Toggle;
}

/// The Settings toggle for aiming by tilting the phone (off unless chosen): shows the saved
/// choice ("TiltAiming", 1 on) when it wakes, saves each change, and a change to on asks the
/// device's leave to read its tilt sensor, from the very tap (browsers ask on a tap only).
class TiltAimingSetting : public engine::Behavior {
  public:
    /// The toggle it reads and sets (scene); its changes call TiltAimingToggleFunc.
    engine::Handle<engine::Toggle> toggle;

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    /// The toggle changed: saved, and on asks the permission.
    void TiltAimingToggleFunc();

    /// Whether the player chose tilt aiming.
    static bool chosen();
};
