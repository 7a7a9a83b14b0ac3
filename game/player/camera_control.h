#pragma once
#include "engine/core/object.h"
#include "framework/camera/camera_control_base.h"

/// The player's camera on the main camera: first and third person, smoothing, roll and recoil.
/// What the player reads of it lives here; the view handling itself belongs to the camera.
class CameraControl : public fw::CameraControlBase {
public:
    /// The view orbits the player from behind.
    bool thirdPersonActive = false;
    /// Third-person distances in metres: the one asked for and the one reached now.
    float zoomDistance = 0;
    float currentDistance = 0;
    /// The player object, which carries the movement controller.
    engine::Handle<engine::Entity> playerObj;
    /// The weapon object the camera carries (the weapon inventory sits on it).
    engine::Handle<engine::Entity> weaponObj;
};
