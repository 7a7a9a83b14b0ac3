/*
 * Each frame the mode picks one source, the timeline or the bot, to feed the shared InputDriver
 * before its `beforeStep` runs. `next_` only moves forward, so a replay needs rising frame numbers
 * and cannot be rewound.
 */
#include "game/bot/run_pilot.h"

#include <utility>

namespace {

// None and Replay also land on Hunt, but `beforeFrame` never lets the bot think in either.
HuntBot::Mode botMode(RunPilot::Mode mode) {
    switch (mode) {
        case RunPilot::Mode::Idle: return HuntBot::Mode::Idle;
        case RunPilot::Mode::Human: return HuntBot::Mode::Human;
        default: return HuntBot::Mode::Hunt;
    }
}

}  // namespace

RunPilot::RunPilot(engine::Runtime& runtime, Mode mode, std::vector<InputEvent> replay, std::uint64_t seed)
    : runtime_(runtime),
      mode_(mode),
      input_(runtime),
      bot_(botMode(mode), seed),
      replay_(mode == Mode::Replay ? std::move(replay) : std::vector<InputEvent>{}) {}

void RunPilot::beforeFrame(long long frame) {
    if (mode_ == Mode::None) return;
    input_.setFrame(frame);
    if (mode_ == Mode::Replay) {
        // A timeline is sorted by frame; an event of a frame already stepped is applied at once.
        for (; next_ < replay_.size() && replay_[next_].frame <= frame; ++next_) input_.apply(replay_[next_]);
    } else {
        bot_.think(runtime_, input_);
    }
    input_.beforeStep();
}
