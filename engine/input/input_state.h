#pragma once
#include <array>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/input/button_state.h"
#include "engine/input/key.h"

namespace engine {

enum class MouseButton { Left, Right, Middle, Count };

/// Gamepad buttons by position (A is the bottom face button).
// clang-format off
enum class GamepadButton {
    A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// clang-format on

/// Sticks run -1..1 with +X right and +Y up (the window flips devices that report y down);
/// triggers run 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, in screen pixels (top-left origin, y down).
struct Touch {
    int id = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;
};

/// The raw devices, frame by frame: keys, mouse, touches and one gamepad. The window (or a
/// test) feeds events as they come; advanceFrame, run by the InputSystem at the start of each
/// frame, makes them that frame's state. Game thread only.
class InputState {
  public:
    // --- feeding ------------------------------------------------------------------------
    /// A key or button went down / up (repeats are ignored). Nothing fed between two frames
    /// is lost: each change shows for at least a frame, one change a frame (ButtonState), so a
    /// tap within a frame is down in the next frame and up in the one after.
    void pressKey(Key key) { keys_[index(key)].press(); }
    void releaseKey(Key key) { keys_[index(key)].release(); }
    void pressMouseButton(MouseButton b) { mouseButtons_[index(b)].press(); }
    void releaseMouseButton(MouseButton b) { mouseButtons_[index(b)].release(); }
    /// The pointer's position in screen pixels and its movement (relative mode reports
    /// movement while the position stands still).
    void moveMouse(Vector2 position, Vector2 delta);
    /// Movement from something that turns the view without a pointer (a tilted phone), in the
    /// same pixels as the mouse's: added to the frame's movement, the position left where it is.
    void addMouseMovement(Vector2 delta) { pendingDelta_ = pendingDelta_ + delta; }
    /// Wheel notches, positive away from the player.
    void scrollMouse(float notches) { pendingScroll_ += notches; }
    /// A finger went down (Began), moved, or left (Ended, Canceled). A finger shows Began for
    /// a frame before it ends: a tap within a frame is Began in the next frame (where it
    /// landed) and Ended in the one after; an id that ends and begins again within a frame
    /// ends in the next frame and begins in the one after.
    void feedTouch(int id, Vector2 position, TouchPhase phase);
    void pressGamepadButton(GamepadButton b) { padButtons_[index(b)].press(); }
    void releaseGamepadButton(GamepadButton b) { padButtons_[index(b)].release(); }
    /// Clamped to the axis's range; takes effect at once (axes have no edges).
    void setGamepadAxis(GamepadAxis axis, float value);
    /// Releases everything held, as when the window loses focus.
    void releaseAll();

    /// Starts a frame: movement and scroll become what was fed since the last frame; keys,
    /// buttons and touches take their next changes (those that must wait stay fed for the
    /// next frames); touches that ended last frame are gone.
    void advanceFrame();

    // --- reading ------------------------------------------------------------------------
    /// Held this frame / went down this frame / went up this frame.
    bool getKey(Key key) const { return keys_[index(key)].held; }
    bool getKeyDown(Key key) const { return keys_[index(key)].down; }
    bool getKeyUp(Key key) const { return keys_[index(key)].up; }
    /// The device's back key (Escape) went down this frame.
    bool backKeyDown() const { return getKeyDown(Key::Escape); }
    /// The whole state of a key or button (held and both edges).
    const ButtonState& key(Key key) const { return keys_[index(key)]; }
    const ButtonState& mouseButton(MouseButton b) const { return mouseButtons_[index(b)]; }
    const ButtonState& gamepadButton(GamepadButton b) const { return padButtons_[index(b)]; }
    /// Pointer position in screen pixels; movement and wheel notches of this frame.
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    float scrollDelta() const { return scroll_; }
    /// Fingers on the screen this frame, including those that ended in it.
    const std::vector<Touch>& touches() const { return touches_; }
    /// The axis value as last set (-1..1, triggers 0..1).
    float gamepadAxis(GamepadAxis axis) const { return axes_[index(axis)]; }

  private:
    template <class E>
    static constexpr size_t index(E e) {
        return static_cast<size_t>(e);
    }
    // False when the event must wait for the next frame.
    bool applyTouch(const Touch& event);

    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys_{};
    std::array<ButtonState, static_cast<size_t>(MouseButton::Count)> mouseButtons_{};
    std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> padButtons_{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    Vector2 mousePosition_, pendingPosition_, mouseDelta_, pendingDelta_;
    float scroll_ = 0, pendingScroll_ = 0;
    std::vector<Touch> touches_;
    std::vector<Touch> pendingTouches_;
};

}  // namespace engine
