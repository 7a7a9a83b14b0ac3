/*
 * Turns finger touches into named button and axis values. Placements are laid out into controls_
 * in screen pixels, and fingers_ maps a finger id to an index in that vector. Each onInput first
 * moves the touches into the controls' held and knob state, then writes the result to the
 * VirtualInput, comparing held with wasHeld to find what changed. Because fingers are tied to
 * controls by index, the order of controls_ must survive a new layout unless the fingers are
 * dropped first.
 */
#include "engine/input/touch_controls.h"

#include <algorithm>

#include "engine/input/input_state.h"
#include "engine/input/virtual_input.h"

namespace engine {

namespace {

// A finger slightly outside the stick still takes it: thumbs land loosely.
constexpr float kStickReach = 1.5f;

}  // namespace

// Offsets point up and right from the anchor, so controls hung from the right edge have a negative
// x. On a 1280x720 screen "Fire" lands at x = 1280 - 130 = 1150 and y = 720 - 170 = 550.
std::vector<TouchControls::Placement> TouchControls::defaultLayout() {
    constexpr Vector2 kLeft{0, 0}, kRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1};
    return {
        {"Move", Kind::Stick, kLeft, {180, 180}, 110},
        {"Sprint", Kind::Button, kLeft, {180, 370}, 46},
        {"Pause", Kind::Button, kTopLeft, {70, -70}, 40},
        {"Fire", Kind::Button, kRight, {-130, 170}, 82},
        {"Fire2", Kind::Button, kRight, {-290, 110}, 52},
        {"Grenade", Kind::Button, kRight, {-280, 260}, 48},
        {"Jump", Kind::Button, kRight, {-130, 350}, 52},
        {"Crouch", Kind::Button, kRight, {-420, 90}, 46},
        {"Use", Kind::Button, kRight, {-430, 220}, 46},
        {"Toggle Camera", Kind::Button, kTopRight, {-80, -80}, 40},
    };
}

TouchControls::TouchControls(const InputState& devices, VirtualInput& input)
    : devices_(devices), input_(input), placements_(defaultLayout()) {
    layout();
}

void TouchControls::setLayout(std::vector<Placement> placements) {
    for (Control& c : controls_) {
        // A button last written as pressed must be released here: its control is about to go, and
        // onInput could no longer see the change.
        if (c.kind == Kind::Button && c.wasHeld) input_.setButton(c.name, false);
    }
    // Both are emptied before layout(), which would otherwise carry held state over to whatever
    // new control has the same index.
    fingers_.clear();
    controls_.clear();
    placements_ = std::move(placements);
    layout();
}

void TouchControls::setSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    if (!on) return;
    // release() erases the entry, so the loop takes begin() afresh each time. wasHeld stays set,
    // which makes the next onInput write the button releases and the centred stick.
    for (auto it = fingers_.begin(); it != fingers_.end(); it = fingers_.begin()) release(it->first);
}

void TouchControls::setScreenSize(Vector2 pixels) {
    // A size under one pixel keeps the previous layout; onInput divides by the height.
    if (pixels.x < 1 || pixels.y < 1) return;
    screen_ = pixels;
    layout();
}

void TouchControls::layout() {
    // Height alone sets the scale: at 1080 pixels it is 1.5, and a radius of 82 becomes 123.
    const float scale = screen_.y / 720.0f;
    std::vector<Control> laid;
    for (const Placement& p : placements_) {
        // Placements count up from the bottom; the screen down from the top.
        const Vector2 at{p.anchor.x * screen_.x + p.offset.x * scale,
                         screen_.y - (p.anchor.y * screen_.y + p.offset.y * scale)};
        laid.push_back({p.name, p.kind, at, p.radius * scale});
        laid.back().home = at;
        laid.back().caption = p.caption.empty() ? p.name : p.caption;
    }
    // The look area is everything else; it is hit-tested last.
    if (!placements_.empty()) laid.push_back({"Look", Kind::Look, {screen_.x * 0.5f, screen_.y * 0.5f}, 0});
    // After a resize the same index is the same control, so fingers already down keep working.
    for (size_t i = 0; i < laid.size() && i < controls_.size(); ++i) {
        laid[i].held = controls_[i].held;
        laid[i].wasHeld = controls_[i].wasHeld;
        laid[i].knob = controls_[i].knob;
        // A held stick stays centred where the thumb landed, or the knob would jump on a resize.
        if (laid[i].held && laid[i].kind == Kind::Stick) laid[i].centre = controls_[i].centre;
    }
    controls_ = std::move(laid);
}

// The pointer refers into controls_ and is good only until the next layout.
const TouchControls::Control* TouchControls::find(const std::string& name) const {
    for (const Control& c : controls_) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// Picks the control for a landing finger. Where areas overlap the earlier placement wins: in the
// default layout the stick reaches 110 * 1.5 = 165 units, so a touch 150 units above its centre
// takes "Move" although it is also inside "Sprint".
TouchControls::Control* TouchControls::controlAt(Vector2 p) {
    for (Control& c : controls_) {
        const float reach = c.kind == Kind::Stick ? c.radius * kStickReach : c.radius;
        if (c.kind != Kind::Look && (p - c.centre).sqrMagnitude() <= reach * reach) return &c;
    }
    if (controls_.empty()) return nullptr;
    // The left part belongs to the stick, which floats to the thumb; looking happens on the rest.
    if (p.x > screen_.x * kStickZone) return &controls_.back();
    for (Control& c : controls_) {
        if (c.kind == Kind::Stick && !c.held) {
            // Centring on the landing point starts the knob at zero, so nothing moves until the
            // thumb drags.
            c.centre = p;
            return &c;
        }
    }
    return nullptr;
}

// Changes just the control's own state; the named inputs follow in the writing pass of onInput. An
// id that holds no control is ignored.
void TouchControls::release(int finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Control& c = controls_[it->second];
    c.held = false;
    c.knob = {};
    c.centre = c.home;
    fingers_.erase(it);
}

void TouchControls::onInput(Runtime&) {
    look_ = {};
    for (const Touch& t : devices_.touches()) {
        visible_ = true;
        // A finger that lands while suspended gets no entry in fingers_, so it stays without
        // effect after resuming until it lands again.
        if (suspended_) continue;
        if (t.phase == TouchPhase::Began) {
            if (Control* c = controlAt(t.position)) {
                // An index is stored because layout() replaces the vector and would leave a
                // pointer dangling.
                fingers_[t.id] = static_cast<size_t>(c - controls_.data());
                c->held = true;
            }
        }
        auto it = fingers_.find(t.id);
        if (it == fingers_.end()) continue;
        Control& c = controls_[it->second];
        if (c.kind == Kind::Stick) {
            Vector2 offset = t.position - c.centre;
            const float length = offset.magnitude();
            // Shortens the offset to the rim and keeps its direction: with radius 110, (132, 176)
            // has length 220 and becomes (66, 88).
            if (length > c.radius) offset = offset * (c.radius / length);
            c.knob = offset;
        }
        // Drags of several look fingers add up. This runs before the release below, so the last
        // movement of a lifting finger still counts.
        if (c.kind == Kind::Look && t.phase != TouchPhase::Began) look_ = look_ + t.delta;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) release(t.id);
    }
    // Only changes are written, so a script or the bot pressing the same names is not undone.
    for (Control& c : controls_) {
        if (c.kind == Kind::Button && c.held != c.wasHeld) input_.setButton(c.name, c.held);
        // wasHeld lets one more write through after the release, with the knob at zero; that hands
        // the axes back to the devices.
        if (c.kind == Kind::Stick && (c.held || c.wasHeld)) {
            // Dividing by the radius gives -1..1: a knob at (66, 88) of 110 writes 0.6 and, with y
            // flipped, -0.8.
            input_.setAxis("Horizontal", c.knob.x / c.radius);
            input_.setAxis("Vertical", -c.knob.y / c.radius);
        }
        c.wasHeld = c.held;
    }
    // Screen y grows downwards; looking up is positive.
    if (look_.sqrMagnitude() > 0 || lookWritten_) {
        // At a height of 1440 this is 0.05, so a 100-pixel drag gives 5, the same as 50 pixels at
        // 720.
        const float perPixel = kLookSensitivity * 720.0f / screen_.y;
        input_.setAxis("Mouse X", look_.x * perPixel);
        input_.setAxis("Mouse Y", -look_.y * perPixel);
        // A scripted axis keeps its value until set again, so one zero is written in the first
        // frame without movement; after that the axis is left alone.
        lookWritten_ = look_.sqrMagnitude() > 0;
    }
}

// Rebinding a name that exists replaces its binding. Names may share a gamepad button: B also
// holds the default "Cancel", and Start the default "Submit".
void TouchControls::bindDesktopKeys(VirtualInput& input) {
    input.defineButton({"Grenade", {Key::G}, {}, {GamepadButton::DpadRight}});
    input.defineButton({"Crouch", {Key::X}, {}, {GamepadButton::B}});
    input.defineButton({"Sprint", {Key::LeftShift, Key::RightShift}, {}, {GamepadButton::RightStick}});
    input.defineButton({"Use", {Key::E}, {}, {GamepadButton::Y}});
    input.defineButton({"Toggle Camera", {Key::C}, {}, {GamepadButton::DpadDown}});
    // Escape stays the device back key: games read it on its own.
    input.defineButton({"Pause", {Key::P}, {}, {GamepadButton::Start}});
}

}  // namespace engine
