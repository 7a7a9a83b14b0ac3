#pragma once
#include "engine/core/component.h"
#include "framework/damage/damage.h"

namespace fw {

/// What takes damage from weapons, body-part hit zones, explosions and NPC attacks: the game's
/// animal and NPC hit points implement it.
class DamageReceiver : public engine::Behavior {
  public:
    /// Takes one blow; game thread, inside the hit that deals it.
    virtual void takeDamage(const Damage& blow) = 0;

    /// The same blow handed over field by field.
    void ApplyDamage(float damage, engine::Vector3 attackDir, engine::Vector3 attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion, engine::Component* hitBody,
                     float bodyForce) {
        takeDamage({damage, attackDir, attackerPos, attacker, {isPlayer, isExplosion}, hitBody, bodyForce});
    }
};

}  // namespace fw
