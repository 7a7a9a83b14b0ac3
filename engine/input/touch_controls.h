#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/system.h"

namespace engine {

class InputState;
class VirtualInput;

/// The on-screen controls of a phone: a move stick on the left feeding the axes "Horizontal"
/// and "Vertical", a look area over the rest of the screen feeding "Mouse X" and "Mouse Y",
/// and round buttons holding named buttons. Laid out from a table of placements (a scene sets
/// its own; the default holds "Fire", "Grenade", "Fire2" (zoom), "Jump", "Crouch", "Sprint",
/// "Use", "Toggle Camera" and "Pause") on the 720-unit-tall reference screen and scaled by the
/// screen's height like the UI. The stick floats: a thumb that lands anywhere in the left part
/// of the screen (kStickZone of its width) off the buttons takes it, centred where it landed,
/// and the stick goes back to its place when the thumb lifts. Each finger keeps the control it
/// went down on until it lifts; a tap shorter than a frame presses the button it landed on
/// (the finger shows Began for a frame, then Ended). Runs in the input phase after the
/// InputSystem. They show from the first touch on (or when asked), so a desktop player with a
/// mouse does not see them.
class TouchControls : public System {
public:
    enum class Kind { Stick, Look, Button };
    /// One control as drawn and hit-tested now, in screen pixels (y down).
    struct Control {
        std::string name;
        Kind kind;
        Vector2 centre;
        float radius;
        bool held = false;
        bool wasHeld = false;  // as last written to the named inputs
        /// Stick: the knob's offset from the centre, at most radius.
        Vector2 knob;
        /// Stick: where it rests while no thumb holds it.
        Vector2 home;
        /// The words drawn on a button.
        std::string caption;
    };
    /// Look movement in "Mouse X" / "Mouse Y" per screen pixel dragged (per 720-pixel-tall
    /// screen; scaled so a swipe across the screen turns as far on any screen).
    static constexpr float kLookSensitivity = 0.1f;
    /// The share of the screen's width, from the left, where a landing thumb takes the stick.
    static constexpr float kStickZone = 0.4f;

    /// Where a control sits: the screen point it hangs from (0..1 of the width and height, y
    /// up), its centre's offset from there and its radius, in reference units (y up).
    struct Placement {
        std::string name;
        Kind kind;
        Vector2 anchor;
        Vector2 offset;
        float radius;
        /// The words drawn on a button; empty: its name.
        std::string caption;
    };
    /// The controls of the default layout.
    static std::vector<Placement> defaultLayout();

    TouchControls(const InputState& devices, VirtualInput& input);
    /// Screen size in pixels; lays the controls out again.
    void setScreenSize(Vector2 pixels);
    /// Lays the controls out from these placements (in order; at most one stick; an empty table
    /// shows no controls). Fingers down on the old controls are let go.
    void setLayout(std::vector<Placement> placements);
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    /// While a panel covers the view the controls are out of reach: not drawn (`shown()` is
    /// false), taking no finger, and the fingers on them when it starts are let go (their
    /// buttons released, the stick home).
    void setSuspended(bool on);
    bool suspended() const { return suspended_; }
    /// Drawn now: visible and not suspended.
    bool shown() const { return visible_ && !suspended_; }
    const std::vector<Control>& controls() const { return controls_; }
    /// The control of that name, or null.
    const Control* find(const std::string& name) const;

    void onInput(Runtime&) override;

    /// Binds the names the touch controls feed that the defaults leave out to the desktop's
    /// keys and to the gamepad: G grenade, X crouch, Shift sprint, E use, C camera, P pause
    /// (WASD, Space, both mouse buttons and the mouse come bound already; Escape is the back
    /// key and stays unbound).
    static void bindDesktopKeys(VirtualInput& input);

private:
    void layout();
    Control* controlAt(Vector2 point);
    void release(int finger);

    const InputState& devices_;
    VirtualInput& input_;
    std::vector<Placement> placements_;
    Vector2 screen_{1280, 720};
    bool visible_ = false;
    bool suspended_ = false;
    std::vector<Control> controls_;
    std::unordered_map<int, size_t> fingers_;  // finger id -> control index
    Vector2 look_;
    bool lookWritten_ = false;
};

}  // namespace engine
