#pragma once
#include "engine/core/component.h"

/// Moves a deer's parts (see DeerModel) to the pose of its animation state machine, on the same
/// object or the nearest parent holding one (a model hung under the deer's object): the state's
/// motion when the state is one of the deer's ("Idle", "Walk", "Run", "Hit", "Death"), else the
/// motion of the integer "Response" (1 idle, 2 walk, 3 run, 4 hit, 6 death). A new motion starts
/// from the beginning. Runs in the late frame, after the deer's own
/// frame has set the value; poses follow scaled time, so bullet time slows them too.
class DeerPoser : public engine::Component {
  public:
    static constexpr const char* kParameter = "Response";

    void onLateFrame() override;
    int response() const { return response_; }
    /// Seconds of scaled time since the value last changed.
    float poseSeconds() const { return seconds_; }

  private:
    int response_ = 1;
    float seconds_ = 0;
};
