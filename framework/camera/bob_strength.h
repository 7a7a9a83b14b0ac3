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
};

}  // namespace fw
