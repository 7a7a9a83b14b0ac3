/*
 * Keeps one pressed flag between pointer events and derives the control's state, and from it the
 * tint, on each call.
 */
#include "engine/ui/selectable.h"

namespace engine {

SelectionState Selectable::state() const {
    if (!isInteractive()) return SelectionState::Disabled;
    return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::tint() const {
    // Indexed by SelectionState's numeric value, so the order must match the enum: Pressed is 1
    // and picks pressedColor.
    static constexpr Color Selectable::*kByState[] = {&Selectable::normalColor, &Selectable::pressedColor,
                                                      &Selectable::disabledColor};
    return this->*kByState[static_cast<int>(state())];
}

void Selectable::pointerDown(Vector2) {
    pressed_ = isInteractive();
}

void Selectable::pointerDrag(Vector2, bool inside) {
    pressed_ = inside && isInteractive();
}

void Selectable::pointerUp(Vector2, bool inside) {
    pressed_ = false;
    if (inside && isInteractive()) click();
}

}  // namespace engine
