/*
 * Buttons and axes take two different paths here. A button is a snapshot: advanceFrame merges the
 * scripted state and each bound device into held, down and up once a frame, and the getters only
 * read that result. An axis is worked out anew on every getAxis call from the current device
 * state, unless a script's value stands in for it. The devices must have advanced before
 * advanceFrame runs, or the buttons would be built from the previous frame's edges.
 */
#include "engine/input/virtual_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// Desktop and gamepad defaults for the names scripts conventionally read.
const ButtonBinding kDefaultButtons[] = {
    {"Fire", {Key::LeftCtrl}, {MouseButton::Left}, {GamepadButton::RightShoulder}},
    {"Fire2", {Key::LeftAlt}, {MouseButton::Right}, {GamepadButton::LeftShoulder}},
    {"Jump", {Key::Space}, {}, {GamepadButton::A}},
    {"Submit", {Key::Return}, {}, {GamepadButton::Start}},
    {"Cancel", {Key::Escape}, {}, {GamepadButton::B}},
};

// The 0 before the pointer kind fills the deadZone slot, which goes unread where no gamepad axis
// is bound. Rows that stop early keep AxisBinding's defaults, so the sticks and the trigger get a
// dead zone of 0.1.
const AxisBinding kDefaultAxes[] = {
    {"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}, GamepadAxis::LeftX},
    {"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}, GamepadAxis::LeftY},
    {"Mouse X", {}, {}, std::nullopt, 0, PointerAxis::MouseX, 0.1f},
    {"Mouse Y", {}, {}, std::nullopt, 0, PointerAxis::MouseY, 0.1f},
    {"Mouse Scroll Wheel", {}, {}, std::nullopt, 0, PointerAxis::ScrollWheel, 0.1f},
    {"Xbox R Trigger", {}, {}, GamepadAxis::RightTrigger},
};

template <class List, class Read>
bool anyOf(const List& list, Read read) {
    return std::any_of(list.begin(), list.end(), read);
}

}  // namespace

// Keeps a reference to the devices, so they must outlive this object. The defaults go in through
// the same calls a game uses, so a later define of "Fire" simply replaces them.
VirtualInput::VirtualInput(const InputState& devices) : devices_(devices) {
    for (const ButtonBinding& b : kDefaultButtons) defineButton(b);
    for (const AxisBinding& a : kDefaultAxes) defineAxis(a);
}

void VirtualInput::defineButton(ButtonBinding binding) {
    // Copied first, because the move on the next line empties the binding that holds the name.
    std::string name = binding.name;
    buttons_[name].binding = std::move(binding);
}

std::vector<std::string> VirtualInput::keyedButtons() const {
    std::vector<std::string> out;
    for (const auto& [name, b] : buttons_) {
        if (!b.binding.keys.empty()) out.push_back(name);
    }
    // The map's order is unspecified, so sorting gives callers the same list every time.
    std::sort(out.begin(), out.end());
    return out;
}

void VirtualInput::defineAxis(AxisBinding binding) {
    std::string name = binding.name;
    axes_[name].binding = std::move(binding);
}

void VirtualInput::reportUnknown(const std::string& kind, const std::string& name) const {
    // The set refuses a repeated insert, which keeps a script polling a wrong name each frame from
    // flooding the log. The kind is part of the entry, so a button and an axis of the same name
    // are reported separately.
    if (reported_.insert(kind + name).second) {
        Log::error("input: no " + kind + " named '" + name + "' (define it with define" +
                   (kind == "button" ? "Button" : "Axis") + ")");
    }
}

const VirtualInput::Button* VirtualInput::button(const std::string& name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    reportUnknown("button", name);
    return nullptr;
}

const VirtualInput::Axis* VirtualInput::axis(const std::string& name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    reportUnknown("axis", name);
    return nullptr;
}

void VirtualInput::setButton(const std::string& name, bool held) {
    // Checking first matters because operator[] below would otherwise create an unbound button
    // under the misspelt name.
    if (!button(name)) return;
    ButtonState& s = buttons_[name].scripted;
    held ? s.press() : s.release();
}

void VirtualInput::setAxis(const std::string& name, float value) {
    // NaN compares unequal to 0, so if stored it would override the devices in getAxis; 0 hands
    // the axis back to them.
    if (axis(name)) axes_[name].scripted = std::isnan(value) ? 0.0f : value;
}

bool VirtualInput::getButton(const std::string& name) const {
    const Button* b = button(name);
    return b && b->held;
}

bool VirtualInput::getButtonDown(const std::string& name) const {
    const Button* b = button(name);
    return b && b->down;
}

bool VirtualInput::getButtonUp(const std::string& name) const {
    const Button* b = button(name);
    return b && b->up;
}

float VirtualInput::deviceValue(const AxisBinding& b) const {
    float level = 0;
    if (anyOf(b.positiveKeys, [&](Key k) { return devices_.getKey(k); })) level += 1;
    if (anyOf(b.negativeKeys, [&](Key k) { return devices_.getKey(k); })) level -= 1;
    if (b.gamepadAxis) {
        float pad = devices_.gamepadAxis(*b.gamepadAxis);
        // The value is not rescaled past the dead zone: with 0.1, a pad at 0.1 adds nothing and
        // one at 0.11 adds 0.11.
        if (std::abs(pad) > b.deadZone) level += pad;
    }
    // Opposite keys cancel to 0, and a key with the stick at 0.5 gives 1.5, cut to 1. Pointer
    // movement is added after this, so a 30-pixel drag at 0.1 reads as 3.
    level = std::clamp(level, -1.0f, 1.0f);
    switch (b.pointer) {
        case PointerAxis::None:
            return level;
        case PointerAxis::MouseX:
            return level + devices_.mouseDelta().x * b.sensitivity;
        // Screen pixels run down; an axis reads up as positive.
        case PointerAxis::MouseY:
            return level - devices_.mouseDelta().y * b.sensitivity;
        case PointerAxis::ScrollWheel:
            return level + devices_.scrollDelta() * b.sensitivity;
    }
    return level;
}

float VirtualInput::getAxis(const std::string& name) const {
    const Axis* a = axis(name);
    if (!a) return 0;
    return a->scripted != 0 ? a->scripted : deviceValue(a->binding);
}

void VirtualInput::advance(Button& b) const {
    b.scripted.advance();
    const ButtonBinding& bind = b.binding;
    // Asks one question (held, down or up) of the scripted state and of every bound source, and is
    // true if one of them says yes.
    auto any = [&](auto pick) {
        return pick(b.scripted) || anyOf(bind.keys, [&](Key k) { return pick(devices_.key(k)); }) ||
               anyOf(bind.mouseButtons, [&](MouseButton m) { return pick(devices_.mouseButton(m)); }) ||
               anyOf(bind.gamepadButtons, [&](GamepadButton g) { return pick(devices_.gamepadButton(g)); });
    };
    // Must be read before held is overwritten, as the press edge below compares the two frames.
    const bool wasHeld = b.held;
    b.held = any([](const ButtonState& s) { return s.held; });
    // A second source joining a press already held is no new press; a release counts only once
    // nothing holds the button any more. Each source shows one change a frame, so a tap between
    // frames is a press in one frame and a release in the next here too.
    b.down = !wasHeld && any([](const ButtonState& s) { return s.down; });
    b.up = !b.held && any([](const ButtonState& s) { return s.up; });
}

void VirtualInput::advanceFrame() {
    for (auto& [name, b] : buttons_) advance(b);
}

}  // namespace engine
