#pragma once
#include <string>

#include "engine/core/component.h"

/// A key for an on-screen button: when the named input button goes down (a desktop key, a
/// gamepad button), the Button on the same object is pressed as a tap presses it, so a desktop
/// player's grenade key throws as the phone's grenade button does. Not while a panel covers
/// the view, and not while the button itself could not be pressed (hidden, switched off).
class KeyShortcut : public engine::Behavior {
  public:
    /// The input button that presses it.
    std::string inputName;

    void onFrame() override;
};
