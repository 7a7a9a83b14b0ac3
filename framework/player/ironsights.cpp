/*
 * Eases the weapon toward a side goal and a raise goal each frame and places it relative to the
 * rest position captured at start. Zoom takes precedence over sprint for the raise, and
 * `jumpOffset` is added without easing.
 */
#include "framework/player/ironsights.h"

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "framework/player/fps_player_base.h"
#include "framework/player/fps_walker.h"
#include "framework/player/mouse_look.h"

namespace fw {

using engine::Mathf;

void Ironsights::onStart() {
    if (!FPSWalkerComponent) FPSWalkerComponent = entity().getComponent<FPSWalker>();
    if (!FPSPlayerComponent) FPSPlayerComponent = entity().getComponent<FPSPlayerBase>();
    if (!MouseLookComponent) MouseLookComponent = runtime().findObjectOfType<MouseLook>();
    if (gunObj) gunRestPosition = gunObj->transform().localPosition();
}

float Ironsights::sideGoal() const {
    float turn = MouseLookComponent ? MouseLookComponent->horizontalDelta : 0.0f;
    float strafe = FPSWalkerComponent ? FPSWalkerComponent->inputX : 0.0f;
    // Turning 10 degrees right gives -0.02 m and full right strafe another -0.01, which together
    // just reach the default limit of 0.03.
    return Mathf::clamp(-turn * turnSideAmount - strafe * strafeSideAmount, -maxSideOffset, maxSideOffset);
}

float Ironsights::raiseGoal() const {
    if (FPSPlayerComponent && FPSPlayerComponent->zoomed) return zoomRaise;
    if (FPSWalkerComponent && FPSWalkerComponent->sprintActive) return sprintRaise;
    return 0;
}

void Ironsights::onFrame() {
    // Clamped so that a long frame lands on the goal instead of overshooting it.
    float t = Mathf::clamp01(offsetSpeed * time().deltaTime);
    sideOffset = Mathf::lerp(sideOffset, sideGoal(), t);
    raiseOffset = Mathf::lerp(raiseOffset, raiseGoal(), t);
    if (gunObj) {
        gunObj->transform().setLocalPosition(gunRestPosition +
                                             engine::Vector3{sideOffset, raiseOffset + jumpOffset, 0});
    }
}

}  // namespace fw
