#include "framework/damage/explosion.h"

#include <unordered_set>

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "framework/damage/hit_zone.h"
#include "framework/player/fps_player_base.h"

namespace fw {

namespace {

// The hit points a blast reaching this collider's object hurts: a body part stands for its
// body, so a deer caught with all its parts is hurt once.
DamageReceiver* receiverOf(engine::Entity& struck) {
    DamageReceiver* r = struck.getComponentInParent<DamageReceiver>();
    if (auto* zone = dynamic_cast<HitZone*>(r)) return zone->rootReceiver();
    return r;
}

}  // namespace

float Explosion::damageAt(float distance) const {
    return radius > 0.0f ? damage * engine::Mathf::clamp01(1.0f - distance / radius) : 0.0f;
}

void Explosion::detonate(engine::Runtime& runtime, engine::Vector3 centre, engine::Transform* source) const {
    if (sound) engine::AudioSource::playClipAtPoint(runtime, sound, centre, engine::Prefs::getFloat("MusicValue"), 800);
    if (onDetonate) onDetonate(centre, radius);
    auto* physics = runtime.getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    std::unordered_set<const void*> hurt;
    // Handles: a barrel this blast sets off may remove what comes later in the list.
    for (const engine::Handle<engine::Collider>& collider :
         physics->overlapSphere(centre, radius, layerMask, false)) {
        if (!collider) continue;
        engine::Entity& struck = collider->entity();
        const engine::Vector3 away = struck.transform().position() - centre;
        const float distance = away.magnitude();
        const float share = damageAt(distance) / (damage != 0.0f ? damage : 1.0f);
        engine::RigidBody* body = struck.getComponent<engine::RigidBody>();
        if (body) body->addImpulse(away.normalized() * (force * share));
        if (auto* player = struck.getComponentInParent<FPSPlayerBase>()) {
            if (hurt.insert(player).second) player->ApplyDamage(damageAt(distance), source, false);
            continue;
        }
        DamageReceiver* receiver = receiverOf(struck);
        if (receiver && hurt.insert(receiver).second) {
            receiver->takeDamage({damageAt(distance), away.normalized(), centre, source, {byPlayer, true}, body,
                                  force * share});
        }
    }
}

}  // namespace fw
