#pragma once
#include <optional>

#include "engine/core/frame_time_watch.h"
#include "game/data/quality_catalogue.h"

namespace engine {
class Runtime;
}

/// Keeps the picture at the chosen quality step and steps it down by itself when frames run
/// long: each frame it puts a newly chosen step (from the Settings) into the picture (a scene
/// being built reads the step itself), and when watching, steps down one (saved, and said in the log) each time the median
/// frame of a few seconds was over the budget. It never steps up by itself, and stops at Low.
/// Game thread.
class QualityGovernor {
  public:
    /// The frames it watches (a measured run watches none: its step is the one asked for).
    engine::FrameTimeWatch watch;

    /// One frame of `frameSeconds` (real time) has run in `runtime`: watches it when `watching`,
    /// then applies the current step if it differs from the last applied. Returns the step drawn
    /// now.
    Quality frame(engine::Runtime& runtime, float frameSeconds, bool watching);
    /// Steps taken down by itself so far.
    int stepsDown() const { return stepsDown_; }

  private:
    std::optional<Quality> applied_;
    int stepsDown_ = 0;
};
