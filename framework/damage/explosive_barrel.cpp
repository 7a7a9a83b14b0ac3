#include "framework/damage/explosive_barrel.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace fw {

void ExplosiveBarrel::takeDamage(const Damage& blow) {
    // A barrel already going off ignores the blasts of its neighbours, its own included.
    if (exploded_) return;
    hitPoints -= blow.amount;
    if (hitPoints > 0.0f) return;
    exploded_ = true;
    Explosion blast = explosion;
    blast.byPlayer = blast.byPlayer || blow.kind.byPlayer;
    blast.detonate(runtime(), transform().position(), &transform());
    runtime().destroy(entity());
}

}  // namespace fw
