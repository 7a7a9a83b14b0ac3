/*
 * Leaves blood marks under a deer by comparing its hit points with those of the frame before. A
 * loss restarts the bleeding time and marks the spot at once; while that time lasts, moving
 * `spacing` away from the last drop adds another. Reaching 0 while bleeding adds one larger mark.
 */
#include "game/scenes/blood_trail.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "game/data/game_layers.h"
#include "game/scenes/shot_effects.h"
#include "game/wildlife/character_damage.h"

namespace {

/// The drops fall on the ground and scenery, not on the deer's own hit boxes.
constexpr engine::LayerMask kGroundMask = engine::PhysicsWorld::kDefaultLayers &
                                          ~(engine::LayerMask{1} << GameLayers::kFlesh) &
                                          ~(engine::LayerMask{1} << GameLayers::kHead);
constexpr float kDropSize = 1, kPoolSize = 3.5f;

}  // namespace

void BloodTrail::onStart() {
    lastHitPoints_ = damage ? damage->hitPoints : 0;
}

void BloodTrail::drop(float size) {
    auto* physics = runtime().getSystem<engine::PhysicsWorld>();
    if (!effects || !physics) return;
    // The ray starts 1 above the deer's origin and is 3 long, so it finds ground up to 2 below.
    const engine::Vector3 from = transform().position() + engine::Vector3{0, 1, 0};
    if (auto hit = physics->raycast(from, engine::Vector3{0, -1, 0}, 3, kGroundMask, false))
        effects->bloodMark(hit->point, hit->normal, size);
    // Updated even when the ray finds nothing, so the next try waits for another full spacing.
    lastDrop_ = transform().position();
}

void BloodTrail::onFrame() {
    if (!damage) return;
    const float hp = damage->hitPoints;
    if (hp < lastHitPoints_) {
        bleedLeft_ = bleedSeconds;
        drop(kDropSize);
    }
    lastHitPoints_ = hp;
    if (hp <= 0 && !fallen_ && bleedLeft_ > 0) {
        fallen_ = true;
        drop(kPoolSize);
    }
    if (bleedLeft_ <= 0) return;
    bleedLeft_ -= time().deltaTime;
    if ((transform().position() - lastDrop_).magnitude() >= spacing) drop(kDropSize);
}
