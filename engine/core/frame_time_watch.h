#pragma once
#include <vector>

namespace engine {

/// Tells when frames have run long for a while, not for a moment: it gathers frame times until
/// they cover `windowSeconds` and number at least `leastFrames`, then answers true when the median of them is over
/// `budgetSeconds`, and starts gathering afresh either way. One slow frame (a scene load, a
/// hitch) never trips it; a window of mostly slow frames always does. Game thread.
class FrameTimeWatch {
public:
    /// Seconds of frames each verdict looks at, and the frame time their median may reach.
    float windowSeconds = 3;
    float budgetSeconds = 0.020f;
    /// Frames a window holds at the least, so one hitch longer than the window is not a verdict.
    int leastFrames = 10;

    /// Adds one frame's time in seconds (a negative or non-finite time counts as 0). True once at
    /// the end of each window whose median frame took longer than the budget.
    bool add(float frameSeconds);
    /// Forgets the frames gathered so far (after a change that makes them stale).
    void restart();

private:
    std::vector<float> frames_;
    float gathered_ = 0;
};

}  // namespace engine
