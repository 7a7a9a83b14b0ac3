#pragma once

namespace engine {

/// One key or button across frames. Presses and releases fed between frames take effect
/// together at the next frame's start, so a frame sees a stable state; a tap pressed and
/// released before a frame still shows both edges in that frame.
struct ButtonState {
    bool held = false;
    /// Went down / up since the previous frame.
    bool down = false;
    bool up = false;

    /// Feeds a press or release; repeats of the current state are ignored (key repeat).
    void press() {
        if (!pendingHeld_) pendingDown_ = true;
        pendingHeld_ = true;
    }
    void release() {
        if (pendingHeld_) pendingUp_ = true;
        pendingHeld_ = false;
    }
    /// Makes what was fed this frame's state.
    void advance() {
        held = pendingHeld_;
        down = pendingDown_;
        up = pendingUp_;
        pendingDown_ = pendingUp_ = false;
    }

  private:
    bool pendingHeld_ = false;
    bool pendingDown_ = false;
    bool pendingUp_ = false;
};

}  // namespace engine
