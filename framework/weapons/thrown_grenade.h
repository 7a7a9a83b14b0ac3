#pragma once
#include "engine/core/component.h"
#include "engine/core/operation_table.h"
#include "framework/damage/explosion.h"

namespace fw {

/// A grenade in flight: it bounces on its rigid body and explodes once its fuse has burnt,
/// then removes itself. The fuse is lit when the grenade first starts.
class ThrownGrenade : public engine::Behavior {
  public:
    /// Seconds from the throw to the blast.
    float fuseTime = 3.0f;
    Explosion explosion;

    void onStart() override;
    /// Sets the grenade off now.
    void Explode();

    static void describe(engine::OperationTable& ops);

  private:
    bool exploded_ = false;
};

}  // namespace fw
