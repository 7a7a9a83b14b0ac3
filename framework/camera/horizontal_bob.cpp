#include "framework/camera/horizontal_bob.h"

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

void HorizontalBob::onStart() {
    if (!CameraControlComponent) CameraControlComponent = runtime().findObjectOfType<CameraControlBase>();
    if (!FPSWalkerComponent) FPSWalkerComponent = runtime().findObjectOfType<FPSWalker>();
}

void HorizontalBob::onFrame() {
    if (!CameraControlComponent || !FPSWalkerComponent) return;
    const FPSWalker& walker = *FPSWalkerComponent;
    strength_ = Mathf::lerp(strength_, BobStrength::target(walker), blendSpeed * time().deltaTime);
    const FPSPlayerBase* player = walker.entity().getComponent<FPSPlayerBase>();
    float scale = player && player->zoomed ? zoomBobScale : 1.0f;
    float amount = BobStrength::amount(strength_, walkBobAmount, sprintBobAmount) * scale;
    CameraControlComponent->dampOriginX = std::sin(BobStrength::phase(walker)) * amount;
}

}  // namespace fw
