#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace fw {

class CameraControlBase;
class FPSWalker;
class FPSPlayerBase;

/// Raises the eye to the walker's eye height and bobs it up and down twice per stride, with a
/// little pitch and roll, writing the camera's dampOriginY and bobAngles every frame. The bob
/// grows with ground speed, is smaller while aiming, and settles when the player stops or leaves
/// the ground.
class VerticalBob : public engine::Behavior {
public:
    /// Metres of eye travel at walking and at sprinting speed.
    float walkBobAmount = 0.035f;
    float sprintBobAmount = 0.06f;
    /// Degrees of pitch and roll at full bob.
    float bobPitchAmount = 0.4f;
    float bobRollAmount = 0.6f;
    /// Share of the bob kept while aiming down the sights.
    float zoomBobScale = 0.2f;
    /// Rate at which the bob strength follows the speed.
    float blendSpeed = 6;

    engine::Handle<CameraControlBase> CameraControlComponent;
    engine::Handle<FPSWalker> FPSWalkerComponent;

    void onStart() override;
    void onFrame() override;

private:
    float strength_ = 0;
};

}  // namespace fw
