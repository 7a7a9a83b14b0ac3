#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace fw {

/// Keeps the player near the world origin, where single-precision positions stay fine enough for
/// smooth aiming on phones: once the player is farther than `recenterDistance` across the ground,
/// every root object shifts by the same amount so the player stands over the origin again.
/// The camera snaps instead of smoothing just after a shift (`lastRecenterTime`).
class WorldRecenter : public engine::Behavior {
public:
    float recenterDistance = 1000;
    /// Game time of the last shift.
    float lastRecenterTime = -10;
    /// The sum of all shifts so far: add it to a position to get where it was at level start.
    engine::Vector3 worldOffset;

    void onLateFrame() override;

private:
    void shiftWorld(engine::Vector3 by);
};

}  // namespace fw
