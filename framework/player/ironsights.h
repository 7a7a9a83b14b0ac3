#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace fw {

class FPSPlayerBase;
class FPSWalker;
class MouseLook;

/// How the zoom input raises the sights; the player turns it into its tap-or-hold delay.
/// `custom` leaves the player's delay as the scene set it.
enum class ZoomMode { hold, toggle, both, custom };

/// The sights: where the weapon sits in front of the eye. Each frame it eases the side offset
/// (the weapon lags sideways against turning and strafing) and the raise offset (lowered while
/// sprinting, raised to the aim position while zoomed) and places `gunObj` at its rest position
/// plus those offsets and the camera's landing dip (`jumpOffset`). The roll values are read by
/// the camera to roll the view with strafing and looking.
class Ironsights : public engine::Behavior {
public:
    ZoomMode zoomMode = ZoomMode::both;
    /// Set by the weapon while it reloads: no zoom, no crosshair.
    bool reloading = false;

    /// View roll in degrees at full strafe, sprinting and walking.
    float sprintStrafeRoll = 2.5f;
    float walkStrafeRoll = 1.5f;
    /// View roll per metre of side offset, normally, in slow motion and under water (the camera
    /// scales each by its own factor).
    float lookRoll = 1;
    float bulletTimeLookRoll = 0.1f;
    float swimLookRoll = 2;
    /// How fast the view rolls back to level, normally and under water.
    float rollReturnSpeed = 4;
    float swimRollReturnSpeed = 2;

    /// Metres, in the gun object's parent space.
    float sideOffset = 0;
    float raiseOffset = 0;
    float jumpOffset = 0;

    /// Metres of side lag per degree turned this frame, and per unit of strafe input.
    float turnSideAmount = 0.002f;
    float strafeSideAmount = 0.01f;
    float maxSideOffset = 0.03f;
    /// Raise offset while sprinting (negative lowers) and while zoomed.
    float sprintRaise = -0.05f;
    float zoomRaise = 0.02f;
    /// Rate (per second) at which the offsets ease toward their goals.
    float offsetSpeed = 10;

    /// The object the sights move (the weapon's parent in front of the eye), its rest position.
    engine::Handle<engine::Entity> gunObj;
    engine::Vector3 gunRestPosition;
    /// Found on this object and on the main camera's parent when not set.
    engine::Handle<FPSWalker> FPSWalkerComponent;
    engine::Handle<MouseLook> MouseLookComponent;
    engine::Handle<FPSPlayerBase> FPSPlayerComponent;

    void onStart() override;
    void onFrame() override;

private:
    float sideGoal() const;
    float raiseGoal() const;
};

}  // namespace fw
