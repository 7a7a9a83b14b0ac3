#pragma once
#include <memory>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_player.h"

/// The deer's animation: a state machine driven by the int "Response" (1 idle, 2 walk, 3 run,
/// 4 hit reaction, 6 death) and the clips behind its states, the hit reaction carrying the kick.
class DeerAnimation {
public:
    /// Seconds into the hit-reaction clip at which the kick lands, inside the half second the
    /// deer stands in its reaction.
    static constexpr float kKickTime = 0.3f;

    /// The shared state machine. Death is final: once dead, no later "Response" moves the body.
    static std::shared_ptr<const engine::AnimatorController> controller();
    /// Adds the deer's clips to a clip player.
    static void addClips(engine::ClipPlayer& player);
};
