#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace fw {

/// What the framework's bob components and scripted player mover write on the game's camera
/// controller. The game's camera component derives from it; the framework never sees it. It
/// lives with the player, not the camera, because the scripted mover writes it: the camera's
/// bobs read the player, never the other way round.
class CameraControlBase : public engine::Behavior {
public:
    /// Bob angles in degrees (x pitch, y yaw, z roll), written every frame by the vertical bob.
    engine::Vector3 bobAngles;
    /// Sideways eye offset in metres along the player's right axis (horizontal bob).
    float dampOriginX = 0;
    /// Upward eye offset in metres along the world's up axis (vertical bob).
    float dampOriginY = 0;
    /// Game time at which a script last moved the player.
    float movingTime = 0;
};

}  // namespace fw
