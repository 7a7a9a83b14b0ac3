#pragma once

namespace engine {

/// One key or button across frames. Presses and releases fed between frames take effect at
/// the next frames' starts, one change a frame, so a frame sees a stable state with at most one
/// edge and no press is lost:
/// - a tap (down and up between two frames) is pressed (down, held) in the next frame and
///   released (up) in the one after;
/// - a held button released and pressed again between frames is released in the next frame
///   and pressed again in the one after: the second press is a press of its own;
/// - longer runs play out in order, one change a frame. At most kMaxQueued changes wait; one
///   more cancels the last that waits, so the state always ends as it was last fed.
struct ButtonState {
    /// Changes that may wait for later frames: two whole presses.
    static constexpr int kMaxQueued = 4;

    bool held = false;
    /// Went down / up at this frame's start.
    bool down = false;
    bool up = false;

    /// Feeds a press or release; a repeat of the state last fed is ignored (key repeat).
    void press() { feed(true); }
    void release() { feed(false); }
    /// Starts a frame: the oldest waiting change, if any, becomes this frame's state.
    void advance() {
        down = up = false;
        if (queued_ == 0) return;
        --queued_;
        held = !held;
        down = held;
        up = !held;
    }

  private:
    // Fed changes alternate (repeats are dropped), so a count of them is the whole queue: the
    // state last fed is held flipped once per waiting change.
    void feed(bool pressed) {
        const bool last = (queued_ % 2 == 1) != held;
        if (pressed == last) return;
        queued_ = queued_ < kMaxQueued ? queued_ + 1 : queued_ - 1;
    }

    int queued_ = 0;
};

}  // namespace engine
