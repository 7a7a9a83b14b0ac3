/*
 * Starts a fuse timer that ends in one blast and the grenade's removal.
 */
#include "framework/weapons/thrown_grenade.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace fw {

void ThrownGrenade::describe(engine::OperationTable& ops) {
    ops.add("Explode", &ThrownGrenade::Explode);
}

void ThrownGrenade::onStart() {
    invoke("Explode", fuseTime);
}

void ThrownGrenade::Explode() {
    // An early Explode leaves the fuse's call pending; it must not detonate again.
    if (exploded_) return;
    exploded_ = true;
    explosion.detonate(runtime(), transform().position(), &transform());
    runtime().destroy(entity());
}

}  // namespace fw
