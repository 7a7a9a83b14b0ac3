#pragma once
#include <cstdint>
#include <vector>

#include "game/bot/hunt_bot.h"
#include "game/bot/input_driver.h"
#include "game/bot/input_timeline.h"

namespace engine {
class Runtime;
}

/// Who gives a run its input, frame by frame: nobody (a person, or nothing), the hunting bot
/// (hunting, or idle behind the confirmed briefing), or a timeline played back. Every input goes
/// through one InputDriver, whose log is what a recording saves.
class RunPilot {
  public:
    enum class Mode { None, Hunt, Idle, Human, Replay };

    /// `replay` is played in Replay mode and ignored otherwise; `seed` fixes the human pace.
    RunPilot(engine::Runtime& runtime, Mode mode, std::vector<InputEvent> replay = {}, std::uint64_t seed = 1);

    /// Gives the input of `frame` (0 = the first frame stepped); call right before stepping it.
    void beforeFrame(long long frame);

    Mode mode() const { return mode_; }
    InputDriver& input() { return input_; }
    /// The events given so far, in order, for a recording.
    const std::vector<InputEvent>& log() const { return input_.log(); }

  private:
    engine::Runtime& runtime_;
    Mode mode_;
    InputDriver input_;
    HuntBot bot_;
    std::vector<InputEvent> replay_;
    size_t next_ = 0;
};
