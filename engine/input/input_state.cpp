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

bool InputState::applyTouch(const Touch& event) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == event.id; });
    const auto ends = [](TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; };
    // A finger that began this frame shows for a frame before it ends, and one that ended this
    // frame leaves before the same id begins again.
    if (it != touches_.end() && ((ends(event.phase) && it->phase == TouchPhase::Began) ||
                                 (event.phase == TouchPhase::Began && ends(it->phase)))) {
        return false;
    }
    if (event.phase == TouchPhase::Began || it == touches_.end()) {
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back({event.id, event.position, {}, event.phase});
        return true;
    }
    it->delta = it->delta + (event.position - it->position);
    it->position = event.position;
    // A finger that began this frame reports Began even if it also moved.
    if (event.phase != TouchPhase::Moved || it->phase != TouchPhase::Began) it->phase = event.phase;
    return true;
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
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    // Once one of a finger's events waits, the rest of its events wait behind it, in order.
    std::vector<Touch> waiting;
    for (const Touch& e : pendingTouches_) {
        const bool behind =
            std::any_of(waiting.begin(), waiting.end(), [&](const Touch& w) { return w.id == e.id; });
        if (behind || !applyTouch(e)) waiting.push_back(e);
    }
    pendingTouches_ = std::move(waiting);
}

}  // namespace engine
