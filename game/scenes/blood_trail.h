#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

class CharacterDamage;
class ShotEffects;

/// A wounded deer bleeds: from its first hit on, for a while, it leaves drops of blood on the
/// ground every little way it goes, a trail a hunter can follow; where it falls, a pool.
class BloodTrail : public engine::Behavior {
  public:
    engine::Handle<ShotEffects> effects;
    engine::Handle<CharacterDamage> damage;
    /// Metres between drops, and seconds a wound keeps bleeding after the last hit.
    float spacing = 0.8f;
    float bleedSeconds = 45;

    bool bleeding() const { return bleedLeft_ > 0; }

    void onStart() override;
    void onFrame() override;

  private:
    void drop(float size);

    float lastHitPoints_ = 0, bleedLeft_ = 0;
    bool fallen_ = false;
    engine::Vector3 lastDrop_;
};
