#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace fw {

class CameraControlBase;
class FPSWalker;

/// Sways the eye from side to side once per stride, writing the camera's dampOriginX every
/// frame; in step with the vertical bob because both follow the walker's stride.
class HorizontalBob : public engine::Behavior {
public:
    /// Metres of sideways travel at walking and at sprinting speed.
    float walkBobAmount = 0.025f;
    float sprintBobAmount = 0.04f;
    float zoomBobScale = 0.2f;
    float blendSpeed = 6;

    engine::Handle<CameraControlBase> CameraControlComponent;
    engine::Handle<FPSWalker> FPSWalkerComponent;

    void onStart() override;
    void onFrame() override;

private:
    float strength_ = 0;
};

}  // namespace fw
