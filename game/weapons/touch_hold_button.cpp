/*
 * Writes the virtual button only when the pressed state changes, and leaves holding_ unchanged
 * without an input system so that the next frame tries again.
 */
#include "game/weapons/touch_hold_button.h"

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"

void TouchHoldButton::onFrame() {
    hold(state() == engine::SelectionState::Pressed);
}

void TouchHoldButton::onDisable() {
    Selectable::onDisable();
    hold(false);
}

void TouchHoldButton::hold(bool held) {
    if (held == holding_) return;
    auto* input = runtime().getSystem<engine::InputSystem>();
    if (!input) return;
    input->virtualInput().setButton(buttonName, held);
    holding_ = held;
}
