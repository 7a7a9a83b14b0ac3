/*
 * Turns a fire request into a single ray shot: the rate limit is checked, the direction from the
 * eye to the brain's aim point is scattered, and the hits are walked until one is not part of the
 * shooter. That hit alone is struck, through the player's damage call or a damage receiver. The
 * brain is looked up once on waking, and without it no shot is made.
 */
#include "framework/npc/npc_attack.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/physics/raycast_hit.h"
#include "framework/damage/damage_receiver.h"
#include "framework/npc/npc_brain_base.h"
#include "framework/player/fps_player_base.h"

namespace fw {

void NPCAttack::onWake() {
    brain_ = entity().getComponent<NPCBrainBase>();
}

void NPCAttack::fire() {
    const float now = static_cast<float>(time().time);
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    NPCBrainBase* brain = brain_.get();
    // With fireRate 0.5 a shot at 10.0 blocks calls until 10.5; a withheld call leaves
    // lastShotTime alone, so it does not push the next shot back.
    if (!physics || !brain || now < lastShotTime + fireRate) return;
    lastShotTime = now;
    if (aSource && fireSnd) aSource->playOneShot(fireSnd, 1);
    const engine::Vector3 origin = transform().position() + engine::Vector3::up() * brain->eyeHeight;
    const engine::Vector3 direction = spread((brain->lastVisibleTargetPosition - origin).normalized());
    for (const engine::RaycastHit& hit : physics->raycastAll(origin, direction, range, bulletMask, false)) {
        engine::Entity* struck = hit.entity();
        if (!struck || struck->transform().isChildOf(transform())) continue;
        strike(*struck, direction, origin);
        return;
    }
}

engine::Vector3 NPCAttack::spread(engine::Vector3 direction) {
    if (inaccuracy <= 0) return direction;
    // At 2 degrees the radius is about 0.035, the most the unit direction can be shifted before it
    // is normalised again.
    const float radius = std::tan(inaccuracy * engine::Mathf::kDeg2Rad);
    return (direction + runtime().random().insideUnitSphere() * radius).normalized();
}

void NPCAttack::strike(engine::Entity& struck, engine::Vector3 direction, engine::Vector3 origin) {
    if (auto* player = struck.getComponentInParent<FPSPlayerBase>()) {
        player->ApplyDamage(damage, &transform(), false);
        return;
    }
    // A body part first (it multiplies and passes on), else the hit points of the body.
    DamageReceiver* receiver = struck.getComponent<DamageReceiver>();
    if (!receiver) receiver = struck.getComponentInParent<DamageReceiver>();
    if (receiver) receiver->takeDamage({damage, direction, origin, &transform(), {}, nullptr, force});
}

}  // namespace fw
