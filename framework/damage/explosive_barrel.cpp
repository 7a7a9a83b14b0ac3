#include "framework/damage/explosive_barrel.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace fw {

void ExplosiveBarrel::ApplyDamage(float damage, engine::Vector3, engine::Vector3, engine::Transform*,
                                  bool isPlayer, bool, engine::Component*, float) {
    // A barrel already going off ignores the blasts of its neighbours, its own included.
    if (exploded_) return;
    hitPoints -= damage;
    if (hitPoints > 0.0f) return;
    exploded_ = true;
    Explosion blast = explosion;
    blast.byPlayer = blast.byPlayer || isPlayer;
    blast.detonate(runtime(), transform().position(), &transform());
    runtime().destroy(entity());
}

}  // namespace fw
