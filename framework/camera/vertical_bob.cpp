#include "framework/camera/vertical_bob.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "framework/camera/bob_strength.h"
#include "framework/camera/camera_control_base.h"
#include "framework/player/fps_player_base.h"
#include "framework/player/fps_walker.h"

namespace fw {

using engine::Mathf;

void VerticalBob::onStart() {
    if (!CameraControlComponent) CameraControlComponent = runtime().findObjectOfType<CameraControlBase>();
    if (!FPSWalkerComponent) FPSWalkerComponent = runtime().findObjectOfType<FPSWalker>();
}

void VerticalBob::onFrame() {
    if (!CameraControlComponent || !FPSWalkerComponent) return;
    const FPSWalker& walker = *FPSWalkerComponent;
    strength_ = Mathf::lerp(strength_, BobStrength::target(walker), blendSpeed * time().deltaTime);
    const FPSPlayerBase* player = walker.entity().getComponent<FPSPlayerBase>();
    float scale = player && player->zoomed ? zoomBobScale : 1.0f;
    float phase = BobStrength::phase(walker);
    // Two dips per stride: the eye is lowest as each foot lands.
    float wave = -std::abs(std::sin(phase));
    float amount = BobStrength::amount(strength_, walkBobAmount, sprintBobAmount) * scale;
    float share = std::min(strength_, 1.0f) * scale;
    CameraControlBase& cam = *CameraControlComponent;
    cam.dampOriginY = walker.eyeOffset + wave * amount;
    cam.bobAngles = {wave * bobPitchAmount * share, 0, std::sin(phase) * bobRollAmount * share};
}

}  // namespace fw
