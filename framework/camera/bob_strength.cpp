/*
 * Stateless formulas that turn a walker's speed and distance into bob strength, phase and size;
 * the caller owns the strength that follow updates in place.
 */
#include "framework/camera/bob_strength.h"

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "framework/player/fps_player_base.h"
#include "framework/player/fps_walker.h"

namespace fw {

using engine::Mathf;

float BobStrength::target(const FPSWalker& walker) {
    if (!walker.grounded || walker.walkSpeed <= 0) return 0;
    // At walkSpeed 4, moving at 6 gives 1.5.
    return walker.horizontalSpeed() / walker.walkSpeed;
}

float BobStrength::phase(const FPSWalker& walker) {
    return walker.strideLength > 0 ? walker.distanceWalked / walker.strideLength * 2 * Mathf::kPi : 0;
}

float BobStrength::amount(float strength, float walkAmount, float sprintAmount) {
    // Strength 0.5 gives half the walk amount; 1.5 lies midway between walk and sprint. Both
    // branches meet at walkAmount when strength is 1.
    if (strength <= 1) return strength * walkAmount;
    return Mathf::lerp(walkAmount, sprintAmount, strength - 1);
}

float BobStrength::follow(float& strength, const FPSWalker& walker, float blendSpeed, float deltaTime) {
    strength = Mathf::lerp(strength, target(walker), blendSpeed * deltaTime);
    return strength;
}

float BobStrength::zoomScale(const FPSWalker& walker, float zoomBobScale) {
    const FPSPlayerBase* player = walker.entity().getComponent<FPSPlayerBase>();
    return player && player->zoomed ? zoomBobScale : 1.0f;
}

}  // namespace fw
