#pragma once
#include "framework/damage/damage_receiver.h"
#include "framework/damage/explosion.h"

namespace fw {

/// A barrel that blows up once enough damage reaches it (a bullet, or another blast), hurting
/// everything around it, and then removes itself.
class ExplosiveBarrel : public DamageReceiver {
  public:
    float hitPoints = 20.0f;
    Explosion explosion;

    void takeDamage(const Damage& blow) override;
    bool exploded() const { return exploded_; }

  private:
    bool exploded_ = false;
};

}  // namespace fw
