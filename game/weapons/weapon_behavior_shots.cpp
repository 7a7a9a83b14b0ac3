// Where the weapon's bullets and grenades meet the world: rays, hits and throws.
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "framework/damage/damage_receiver.h"
#include "framework/damage/explosive_barrel.h"
#include "framework/weapons/thrown_grenade.h"
#include "game/weapons/weapon_behavior.h"

namespace {

// The layer of animal and NPC bodies: bullets damage them and count as a hit for the reticle.
constexpr int kFleshLayer = 13;
// How far in front of the camera a thrown grenade leaves the hand, metres.
constexpr float kThrowStartDistance = 0.6f;
// The upward share of a throw, so a grenade thrown level still arcs.
constexpr float kThrowLift = 0.2f;

}  // namespace

void WeaponBehavior::castBullet(engine::Vector3 direction) {
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // Bullets pass through trigger areas: they are not things.
    if (auto hit = physics->raycast(origin(), direction, range, bulletMask, false)) {
        HitObject(*hit, direction, false);
    }
}

void WeaponBehavior::HitObject(const engine::RaycastHit& hit, engine::Vector3 directionArg,
                               bool isSecondCast) {
    const bool backstab = meleeSwingDelay > 0.0f && FPSPlayerComponent && FPSPlayerComponent->canBackstab;
    damageAmt = damage * (backstab ? backstabMult : 1.0f);
    engine::Entity* struck = hit.entity();
    if (!struck) return;
    if (auto* body = struck->getComponent<engine::RigidBody>())
        body->addImpulse(directionArg.normalized() * force);
    applyHitDamage(*struck, directionArg);
    if (!isSecondCast) placeImpactEffect(hit);
}

void WeaponBehavior::applyHitDamage(engine::Entity& struck, engine::Vector3 directionArg) {
    engine::Component* body = struck.getComponent<engine::RigidBody>();
    if (struck.layer() == kFleshLayer) {
        if (auto* receiver = struck.getComponent<fw::DamageReceiver>()) {
            receiver->ApplyDamage(damageAmt, directionArg, origin(), myTransform, true, false, body, force);
        }
        if (FPSPlayerComponent) FPSPlayerComponent->UpdateHitTime();
        return;
    }
    if (auto* player = struck.getComponentInParent<fw::FPSPlayerBase>()) {
        player->ApplyDamage(damageAmt, myTransform, meleeSwingDelay > 0.0f);
        return;
    }
    if (auto* barrel = struck.getComponent<fw::ExplosiveBarrel>()) {
        barrel->ApplyDamage(damageAmt, directionArg, origin(), myTransform, true, false, body, force);
    }
}

void WeaponBehavior::placeImpactEffect(const engine::RaycastHit& hit) {
    if (!impactEffect) return;
    engine::Entity& mark = runtime().instantiate(*impactEffect, nullptr, hit.point + hit.normal * 0.01f,
                                                 engine::Quaternion::lookRotation(hit.normal));
    mark.setActive(true);
    runtime().destroy(mark, impactEffectLife);
}

void WeaponBehavior::throwGrenade() {
    pullingGrenade = false;
    --ammo;
    shootStartTime = now();
    nextShotTime_ = time().time + fireRate;
    playSound(fireSnd);
    if (!grenadeObj) {
        engine::Log::error("WeaponBehavior on '" + entity().name() +
                           "' throws a grenade but has no grenadeObj");
        return;
    }
    const engine::Vector3 dir = weaponLookDirection.normalized();
    engine::Entity& grenade = runtime().instantiate(
        *grenadeObj, nullptr, origin() + dir * kThrowStartDistance, engine::Quaternion::lookRotation(dir));
    if (auto* fuse = grenade.getComponent<fw::ThrownGrenade>()) {
        fuse->fuseTime = fuseTime;
        fuse->explosion.radius = blastRadius;
        fuse->explosion.damage = damage;
        fuse->explosion.byPlayer = true;
    }
    grenade.setActive(true);
    if (auto* body = grenade.getComponent<engine::RigidBody>()) {
        body->setVelocity((dir + engine::Vector3::up() * kThrowLift).normalized() * throwVelocity);
    }
}
