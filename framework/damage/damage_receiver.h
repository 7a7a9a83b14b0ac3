#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"

namespace fw {

/// What takes damage from weapons, body-part hit zones, explosions and NPC attacks: the game's
/// animal and NPC hit points implement it. Only `damage` is required to mean anything.
class DamageReceiver : public engine::Behavior {
  public:
    virtual void ApplyDamage(float damage, engine::Vector3 attackDir, engine::Vector3 attackerPos,
                             engine::Transform* attacker, bool isPlayer, bool isExplosion,
                             engine::Component* hitBody, float bodyForce) = 0;
};

}  // namespace fw
