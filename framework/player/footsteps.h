#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace fw {

class FPSWalker;

/// The player's feet: a step every stride walked on the ground (a sprint's own sound while
/// sprinting, a splash with the feet in water), and a thud on landing. Sounds play on the
/// source at the "MusicValue" volume, read at each sound, like the framework's other effects.
class Footsteps : public engine::Behavior {
  public:
    engine::Handle<FPSWalker> walker;
    /// Plays the steps; non-spatial.
    engine::Handle<engine::AudioSource> source;
    std::vector<std::shared_ptr<const engine::AudioClip>> grassSteps;
    std::vector<std::shared_ptr<const engine::AudioClip>> sprintSteps;
    std::vector<std::shared_ptr<const engine::AudioClip>> waterSteps;
    std::shared_ptr<const engine::AudioClip> landSound;
    /// Metres walked between two steps: half the walker's stride (a stride is two steps).
    float stepShare = 0.5f;
    /// The water's surface: feet below it (in the lake) splash. The walker's own water level
    /// rules breath and drowning, so the scene gives the feet theirs.
    float waterLevel = -1e9f;

    void onStart() override;
    void onFrame() override;

  private:
    const std::vector<std::shared_ptr<const engine::AudioClip>>& stepsNow() const;
    void play(const std::shared_ptr<const engine::AudioClip>& clip);

    float nextStepAt_ = 0;
    float lastLandTime_ = 0;
    size_t stepCount_ = 0;
};

}  // namespace fw
