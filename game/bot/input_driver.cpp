/*
 * Filters each input event against the last state given, applies what is new to the engine's
 * virtual input or to a button, and logs it. A held look goes another way: apply() only stores its
 * angles, and beforeStep() turns them into look axis values from where the view stands then.
 * Callers set the frame number first, then give that frame's events, then call beforeStep(), which
 * also lets the back key up once the number has moved on.
 */
#include "game/bot/input_driver.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "framework/player/mouse_look.h"

namespace {

constexpr const char* kLookX = "Mouse X";
constexpr const char* kLookY = "Mouse Y";

/// "a/b/c" ends with "b/c" and with "c", segment by segment.
bool pathEndsWith(const engine::Entity& entity, const std::string& name) {
    // Grows the path upwards one whole name at a time, so "c" is never matched inside "xc". For
    // "b/c" it tries "c", then "b/c", and stops. Names are only ever put in front, so a path
    // longer than the name can no longer match.
    std::string path = entity.name();
    for (const engine::Transform* t = entity.transform().parent();; t = t->parent()) {
        if (path == name) return true;
        if (!t || path.size() > name.size()) return false;
        path = t->entity().name() + "/" + path;
    }
}

}  // namespace

// A button not yet seen counts as released and an axis not yet seen as 0, so a first event that
// asks for just that is dropped.
bool InputDriver::changes(const InputEvent& e) const {
    switch (e.kind) {
        case InputEvent::Kind::Button: {
            auto it = buttons_.find(e.name);
            return (it == buttons_.end() ? false : it->second) != e.held;
        }
        case InputEvent::Kind::Axis: {
            auto it = axes_.find(e.name);
            return (it == axes_.end() ? 0.0f : it->second) != e.value;
        }
        case InputEvent::Kind::Look:
            return !look_ || look_->yaw != e.yaw || look_->pitch != e.pitch;
        case InputEvent::Kind::LookRelease:
            return look_.has_value();
        case InputEvent::Kind::Press:
        case InputEvent::Kind::Back:
            return true;
    }
    return true;
}

void InputDriver::apply(InputEvent e) {
    if (!changes(e)) return;
    auto* input = runtime_.getSystem<engine::InputSystem>();
    switch (e.kind) {
        case InputEvent::Kind::Button:
            // The state is kept and logged even when there is no input system to pass it to.
            buttons_[e.name] = e.held;
            if (input) input->virtualInput().setButton(e.name, e.held);
            break;
        case InputEvent::Kind::Axis:
            axes_[e.name] = e.value;
            if (input) input->virtualInput().setAxis(e.name, e.value);
            break;
        case InputEvent::Kind::Look:
            look_ = Look{e.yaw, e.pitch};
            break;
        case InputEvent::Kind::LookRelease:
            look_.reset();
            break;
        case InputEvent::Kind::Press:
            press(e.name);
            return;  // press logs itself
        case InputEvent::Kind::Back:
            if (input) input->devices().pressKey(engine::Key::Escape);
            backDownAt_ = frame_;
            break;
    }
    record(e);
}

void InputDriver::record(const InputEvent& e) {
    log_.push_back(e);
}

void InputDriver::button(const std::string& name, bool held) {
    apply({.frame = frame_, .kind = InputEvent::Kind::Button, .name = name, .held = held});
}

void InputDriver::axis(const std::string& name, float value) {
    apply({.frame = frame_, .kind = InputEvent::Kind::Axis, .name = name, .value = value});
}

void InputDriver::look(float yaw, float pitch) {
    apply({.frame = frame_, .kind = InputEvent::Kind::Look, .yaw = yaw, .pitch = pitch});
}

void InputDriver::releaseLook() {
    apply({.frame = frame_, .kind = InputEvent::Kind::LookRelease});
}

bool InputDriver::press(const std::string& name) {
    // Logged before the search, so a press that meets no button is in the log as well.
    record({.frame = frame_, .kind = InputEvent::Kind::Press, .name = name});
    engine::Button* chosen = nullptr;
    // Later buttons lie over earlier ones: the last one that takes a press is what a finger meets.
    for (engine::Button* b : runtime_.findObjectsOfType<engine::Button>()) {
        if (b->isInteractive() && pathEndsWith(b->entity(), name)) chosen = b;
    }
    if (chosen && chosen->press()) return true;
    ++missedPresses_;
    engine::Log::error("input: no on-screen button '" + name + "' to press at frame " +
                       std::to_string(frame_));
    return false;
}

void InputDriver::beforeStep() {
    auto* input = runtime_.getSystem<engine::InputSystem>();
    if (!input) return;
    // The back key pressed last frame goes up again: one press, as a person's.
    if (backDownAt_ >= 0 && backDownAt_ < frame_) {
        input->devices().releaseKey(engine::Key::Escape);
        backDownAt_ = -1;
    }
    engine::VirtualInput& v = input->virtualInput();
    if (look_ && !view_) view_ = runtime_.findObjectOfType<fw::MouseLook>();
    // An inactive view counts as no view, while look_ stays held and steers again once the view is
    // active.
    fw::MouseLook* view = look_ && view_ && view_->entity().activeInHierarchy() ? view_.get() : nullptr;
    const float sensitivity = view ? view->sensitivity * view->lookScale : 0.0f;
    // Without this test a sensitivity of 0 would be a divisor below. The axes are zeroed once, and
    // only if this method wrote them, so values set through axis() under the same names are left
    // alone.
    if (!view || sensitivity <= 0) {
        if (lookAxesSet_) {
            v.setAxis(kLookX, 0);
            v.setAxis(kLookY, 0);
            lookAxesSet_ = false;
        }
        return;
    }
    // Clamped first, so the axis never asks for an angle beyond the view's limits. With a limit of
    // 15, a look at 20, the view at 5 and a sensitivity of 2, the pitch axis gets (15 - 5) / 2 =
    // 5.
    const float pitch = engine::Mathf::clamp(look_->pitch, view->minimumPitch, view->maximumPitch);
    v.setAxis(kLookX, engine::Mathf::deltaAngle(view->yaw, look_->yaw) / sensitivity);
    v.setAxis(kLookY, (pitch - view->pitch) / sensitivity);
    lookAxesSet_ = true;
}
