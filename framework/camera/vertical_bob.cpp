/*
 * Combines the walker's eye height with a stride-driven dip and tilt for the camera. The strength
 * is blended first, since the travel and the angles both depend on it.
 */
#include "framework/camera/vertical_bob.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "framework/camera/bob_strength.h"
#include "framework/player/camera_control_base.h"
#include "framework/player/fps_walker.h"

namespace fw {

void VerticalBob::onStart() {
    if (!CameraControlComponent) CameraControlComponent = runtime().findObjectOfType<CameraControlBase>();
    if (!FPSWalkerComponent) FPSWalkerComponent = runtime().findObjectOfType<FPSWalker>();
}

void VerticalBob::onFrame() {
    if (!CameraControlComponent || !FPSWalkerComponent) return;
    const FPSWalker& walker = *FPSWalkerComponent;
    BobStrength::follow(strength_, walker, blendSpeed, time().deltaTime);
    const float scale = BobStrength::zoomScale(walker, zoomBobScale);
    float phase = BobStrength::phase(walker);
    // Two dips per stride: the eye is lowest as each foot lands.
    float wave = -std::abs(std::sin(phase));
    float amount = BobStrength::amount(strength_, walkBobAmount, sprintBobAmount) * scale;
    // Capped at 1, so sprinting deepens the travel but not the tilt: strength 1.5 still gives a
    // share of 1 before zoom.
    float share = std::min(strength_, 1.0f) * scale;
    CameraControlBase& cam = *CameraControlComponent;
    // The wave runs from -1 to 0, so the bob only lowers the eye from eyeOffset.
    cam.dampOriginY = walker.eyeOffset + wave * amount;
    cam.bobAngles = {wave * bobPitchAmount * share, 0, std::sin(phase) * bobRollAmount * share};
}

}  // namespace fw
