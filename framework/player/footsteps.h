#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace fw {

class FPSWalker;

/// The player's feet: steps on the ground at the walker's cadence (a sprint's own sound while
/// sprinting, a splash with the feet in water), and a thud on landing. Each gait (walk, sprint,
/// crouch, prone) has its time between steps at that gait's full speed; slower, the steps come
/// further apart, by the square root of the share of full speed (people shorten their stride
/// more than they slow their feet), at most twice as far. Sounds play on the source at the
/// "MusicValue" volume, read at each sound, like the framework's other effects. Sound only:
/// nothing else reads when a step falls.
class Footsteps : public engine::Behavior {
  public:
    engine::Handle<FPSWalker> walker;
    /// Plays the steps; non-spatial.
    engine::Handle<engine::AudioSource> source;
    std::vector<std::shared_ptr<const engine::AudioClip>> grassSteps;
    std::vector<std::shared_ptr<const engine::AudioClip>> sprintSteps;
    std::vector<std::shared_ptr<const engine::AudioClip>> waterSteps;
    std::shared_ptr<const engine::AudioClip> landSound;
    /// Seconds between two steps at each gait's full speed (scaled time).
    float walkInterval = 0.5f;
    float sprintInterval = 0.32f;
    float crouchInterval = 0.68f;
    float proneInterval = 0.95f;
    /// The water's surface: feet below it (in the lake) splash. The walker's own water level
    /// rules breath and drowning, so the scene gives the feet theirs.
    float waterLevel = -1e9f;

    void onStart() override;
    void onFrame() override;
    /// Seconds between steps at the walker's gait and speed now; 0 while it stands or is in
    /// the air.
    float stepInterval() const;

  private:
    const std::vector<std::shared_ptr<const engine::AudioClip>>& stepsNow() const;
    void play(const std::shared_ptr<const engine::AudioClip>& clip);

    float stride_ = 0;  // share of the current step taken, 0..1
    float lastLandTime_ = 0;
    size_t stepCount_ = 0;
};

}  // namespace fw
