#pragma once
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/input_state.h"

namespace engine {

/// What holds a named button down: any of these keys or buttons.
struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<MouseButton> mouseButtons;
    std::vector<GamepadButton> gamepadButtons;
};

/// Mouse movement or the wheel read as an axis.
enum class PointerAxis { None, MouseX, MouseY, ScrollWheel };

/// What moves a named axis. Keys give +1 / -1 and a gamepad axis its value (inside deadZone
/// reads 0), summed and clamped to -1..1; the pointer's movement this frame (pixels, +Y up) or
/// wheel notches, times sensitivity, are added unclamped.
struct AxisBinding {
    std::string name;
    std::vector<Key> positiveKeys;
    std::vector<Key> negativeKeys;
    std::optional<GamepadAxis> gamepadAxis;
    float deadZone = 0.1f;
    PointerAxis pointer = PointerAxis::None;
    float sensitivity = 1;
};

/// Named buttons and axes ("Fire", "Horizontal", "Mouse X", "Xbox R Trigger", ...) read by
/// scripts, fed by bound devices and by scripts themselves (on-screen controls, the bot and
/// tests press them with setButton / setAxis). Starts with the usual names bound to keyboard,
/// mouse and gamepad; defineButton / defineAxis add or rebind names. Values are raw: axes are
/// not smoothed. An unknown name logs one error per name and reads as false / 0.
class VirtualInput {
  public:
    explicit VirtualInput(const InputState& devices);

    /// Adds the button or axis, replacing one of the same name (its scripted state is kept).
    void defineButton(ButtonBinding binding);
    void defineAxis(AxisBinding binding);

    /// Holds or releases a button from a script; like a key, it counts from the next frame, and
    /// a press and release between two frames show in two frames (down, then up).
    void setButton(const std::string& name, bool held);
    /// Sets an axis from a script, from now until set again; while it is not 0 it replaces the
    /// devices' value.
    void setAxis(const std::string& name, float value);

    /// Held this frame by any device or script.
    bool getButton(const std::string& name) const;
    /// Pressed this frame while nothing held it the frame before.
    bool getButtonDown(const std::string& name) const;
    /// Released this frame and held by nothing now.
    bool getButtonUp(const std::string& name) const;
    float getAxis(const std::string& name) const;
    /// The names of the buttons some keyboard key holds, sorted: every action a key has.
    std::vector<std::string> keyedButtons() const;

    /// Starts a frame, after the devices' advanceFrame: takes this frame's button edges.
    void advanceFrame();

  private:
    struct Button {
        ButtonBinding binding;
        ButtonState scripted;
        bool held = false, down = false, up = false;
    };
    struct Axis {
        AxisBinding binding;
        float scripted = 0;
    };
    const Button* button(const std::string& name) const;
    const Axis* axis(const std::string& name) const;
    void reportUnknown(const std::string& kind, const std::string& name) const;
    float deviceValue(const AxisBinding& b) const;
    void advance(Button& b) const;

    const InputState& devices_;
    std::unordered_map<std::string, Button> buttons_;
    std::unordered_map<std::string, Axis> axes_;
    mutable std::set<std::string> reported_;
};

}  // namespace engine
