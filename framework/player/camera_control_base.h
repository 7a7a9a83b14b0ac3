#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace fw {

/// What the framework's bob components and scripted player mover write on the game's camera
/// controller, and where the game's NPCs find the player and its weapon. The game's camera component derives from it; the framework never sees it. It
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
    /// The player object; set in the scene. The camera is where others find the player.
    engine::Handle<engine::Entity> playerObj;
    /// The weapon object the camera carries (the weapon inventory sits on it); the player's
    /// own reference wins at start when it has one.
    engine::Handle<engine::Entity> weaponObj;
};

}  // namespace fw
