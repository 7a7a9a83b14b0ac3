/*
 * Eases its own strength toward the walker's speed, then scales a sine of the stride phase by it
 * and hands the result to the camera.
 */
#include "framework/camera/horizontal_bob.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "framework/camera/bob_strength.h"
#include "framework/player/camera_control_base.h"
#include "framework/player/fps_walker.h"

namespace fw {

void HorizontalBob::onStart() {
    if (!CameraControlComponent) CameraControlComponent = runtime().findObjectOfType<CameraControlBase>();
    // Searches only when no walker was assigned beforehand.
    if (!FPSWalkerComponent) FPSWalkerComponent = runtime().findObjectOfType<FPSWalker>();
}

void HorizontalBob::onFrame() {
    if (!CameraControlComponent || !FPSWalkerComponent) return;
    const FPSWalker& walker = *FPSWalkerComponent;
    BobStrength::follow(strength_, walker, blendSpeed, time().deltaTime);
    const float scale = BobStrength::zoomScale(walker, zoomBobScale);
    float amount = BobStrength::amount(strength_, walkBobAmount, sprintBobAmount) * scale;
    // At strength 1 without zoom, a quarter stride gives the full 0.025 and three quarters gives
    // -0.025.
    CameraControlComponent->dampOriginX = std::sin(BobStrength::phase(walker)) * amount;
}

}  // namespace fw
