/*
 * Collects device events between frames and turns them into one stable state per frame. Feeding
 * fills the pending fields, and advanceFrame publishes and clears them; gamepad axes skip this and
 * change at once.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputState::moveMouse(Vector2 position, Vector2 delta) {
    pendingPosition_ = position;
    pendingDelta_ = pendingDelta_ + delta;
}

void InputState::feedTouch(int id, Vector2 position, TouchPhase phase) {
    pendingTouches_.push_back({id, position, {}, phase});
}

void InputState::setGamepadAxis(GamepadAxis axis, float value) {
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // NaN is turned into 0 first because clamp would let it through.
    axes_[index(axis)] = std::isnan(value) ? 0.0f : std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

// The releases show as up edges after the next advanceFrame; touches are left alone.
void InputState::releaseAll() {
    for (ButtonState& b : keys_) b.release();
    for (ButtonState& b : mouseButtons_) b.release();
    for (ButtonState& b : padButtons_) b.release();
    axes_.fill(0);
}

void InputState::applyTouch(const Touch& event) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == event.id; });
    // An unknown id is added whatever its phase, and a repeated Began replaces the old touch.
    if (event.phase == TouchPhase::Began || it == touches_.end()) {
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({event.id, event.position, {}, event.phase});
        return;
    }
    it->delta = it->delta + (event.position - it->position);
    it->position = event.position;
    // A finger that began this frame reports Began even if it also moved.
    if (event.phase != TouchPhase::Moved || it->phase != TouchPhase::Began) it->phase = event.phase;
}

void InputState::advanceFrame() {
    for (ButtonState& b : keys_) b.advance();
    for (ButtonState& b : mouseButtons_) b.advance();
    for (ButtonState& b : padButtons_) b.advance();
    mousePosition_ = pendingPosition_;
    mouseDelta_ = pendingDelta_;
    pendingDelta_ = {};
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;
    // Runs before new events are applied, so an ended touch stays visible for exactly one frame.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        // Several moves add up from zero: 3 then 4 pixels give 7.
        t.delta = {};
    }
    for (const Touch& e : pendingTouches_) applyTouch(e);
    pendingTouches_.clear();
}

}  // namespace engine
