#pragma once

namespace fw {

class FPSWalker;

/// What both bobs share: how strong the bob wants to be this frame for the walker's state (0 still
/// or airborne, 1 at walking speed, up to sprint/walk at a sprint), and the stride phase.
struct BobStrength {
    static float target(const FPSWalker& walker);
    /// Radians along the stride: one full turn per stride.
    static float phase(const FPSWalker& walker);
    /// Amount between the walk and sprint amounts for the speed share given.
    static float amount(float strength, float walkAmount, float sprintAmount);
    /// Moves `strength` toward this frame's target at `blendSpeed` per second; returns it.
    static float follow(float& strength, const FPSWalker& walker, float blendSpeed, float deltaTime);
    /// The share of the bob kept now: `zoomBobScale` while the walker's player aims down the
    /// sights, else all of it.
    static float zoomScale(const FPSWalker& walker, float zoomBobScale);
};

}  // namespace fw
