#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class DearControllerScript;
class CharacterDamage;

/// What a deer is heard doing, read off its behaviour and hit points each frame (it changes
/// neither): a snort when it bolts, hooves while it runs, a grunt for a hit it lives through,
/// the fall when it dies. Plays on the deer's own 3D source (`hooves` on a second, looping).
class DeerVoice : public engine::Behavior {
  public:
    engine::Handle<DearControllerScript> deer;
    engine::Handle<CharacterDamage> hitPoints;
    /// The voice: snort, grunt, fall.
    engine::Handle<engine::AudioSource> voice;
    /// The gallop, looped while the deer runs.
    engine::Handle<engine::AudioSource> hooves;
    std::shared_ptr<const engine::AudioClip> snort;
    std::shared_ptr<const engine::AudioClip> grunt;
    std::shared_ptr<const engine::AudioClip> fall;

    void onStart() override;
    void onFrame() override;

  private:
    bool running_ = false;
    bool dead_ = false;
    float lastHitPoints_ = 0;
};
