/*
 * Buffers frame times until both the time and the count threshold are met, then judges the window
 * by its median and empties it.
 */
#include "engine/core/frame_time_watch.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool FrameTimeWatch::add(float frameSeconds) {
    const float t = std::isfinite(frameSeconds) && frameSeconds > 0 ? frameSeconds : 0.0f;
    frames_.push_back(t);
    gathered_ += t;
    if (gathered_ < windowSeconds || static_cast<int>(frames_.size()) < leastFrames) return false;
    const auto middle = frames_.begin() + static_cast<std::ptrdiff_t>(frames_.size() / 2);
    // Partial ordering is enough to place the median; with 10 frames it is index 5, the upper
    // middle.
    std::nth_element(frames_.begin(), middle, frames_.end());
    const bool over = *middle > budgetSeconds;
    restart();
    return over;
}

void FrameTimeWatch::restart() {
    frames_.clear();
    gathered_ = 0;
}

}  // namespace engine
