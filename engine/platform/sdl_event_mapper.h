#pragma once
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "engine/core/math/vector3.h"
#include "engine/input/input_state.h"

union SDL_Event;

namespace engine {

class UiSystem;

/// Turns the window's SDL events into the engine's input: keys (the phone's back key as
/// Escape), mouse buttons, motion and wheel, fingers and the first game controller go to the
/// InputState; mouse presses and fingers also go to the UiSystem as pointers, so the UI is
/// hit-tested in the same screen pixels the renderer draws in. A mouse press that lands on
/// the UI (a control or a panel) is the UI's alone: clicking a button does not also fire.
/// Events go on as they come: the InputState gives each change of a key, button or finger a
/// frame of its own and the UiSystem handles a pointer's down and up in order, so a quick key,
/// click or tap between two frames is not lost. Main thread.
class SdlEventMapper {
public:
    /// The pointer id the mouse uses with the UiSystem (fingers use their own ids, from 0).
    static constexpr int kMousePointer = -1;

    /// ui may be null (no UI in the scene).
    SdlEventMapper(InputState& devices, UiSystem* ui) : devices_(devices), ui_(ui) {}
    /// Window size in screen units and the drawable size in pixels: mouse coordinates come in
    /// the first and are scaled to the second (high-density screens differ).
    void setScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void handle(const SDL_Event& event);

    /// The engine key for an SDL scancode (the back key reads as Escape), or nothing.
    static std::optional<Key> keyFor(int scancode);
    static std::optional<GamepadButton> gamepadButtonFor(int sdlButton);

private:
    Vector2 toPixels(float x, float y) const { return {x * scaleX_, y * scaleY_}; }
    void handleMouseButton(const SDL_Event& event, bool down);
    void handleFinger(const SDL_Event& event);
    void openController(int deviceIndex);

    InputState& devices_;
    UiSystem* ui_;
    float scaleX_ = 1, scaleY_ = 1;
    float drawableWidth_ = 1280, drawableHeight_ = 720;
    // Mouse buttons held down on the UI, kept from the game until let go.
    uint32_t uiHeldButtons_ = 0;
    // Fingers that went down on the UI: its own until they lift, never the touch controls'.
    std::unordered_set<int64_t> uiFingers_;
};

}  // namespace engine
