#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace fw {

/// Turns the camera parent from the look axes of the input layer. Yaw and pitch are in degrees
/// (pitch positive looks up); while enabled, and while the camera is not orbiting in third
/// person, the parent's world rotation is originalRotation * yaw * pitch, recoil included. The
/// camera controller reads and sets yaw and pitch across view switches.
class MouseLook : public engine::Behavior {
public:
    /// Degrees turned per unit of look axis.
    float sensitivity = 4;
    /// Factor on the sensitivity, kept apart from the player's own setting: the sights set it
    /// to 1 / magnification, so a zoomed view turns as far on screen for the same drag.
    float lookScale = 1;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float minimumPitch = -85;
    float maximumPitch = 85;

    float yaw = 0;
    float pitch = 0;
    /// Weapon kick in degrees (up, right), added on top of pitch and yaw and recovering to 0.
    float recoilY = 0;
    float recoilX = 0;
    /// Drift of a held aim in degrees (yaw, pitch), added like the recoil: set every frame by
    /// whoever moves it (the scope's sway), never accumulated.
    engine::Vector2 sway;
    /// Share of the recoil recovered per second.
    float recoilRecovery = 6;
    /// Yaw turned by the look input this frame, degrees (gun sway and sights lag behind it).
    float horizontalDelta = 0;
    float verticalDelta = 0;

    /// The frame the angles are measured in, and the yaw and pitch turns last applied.
    engine::Quaternion originalRotation;
    engine::Quaternion yawRotation;
    engine::Quaternion pitchRotation;

    /// Game time the player was last placed by the camera or a script; look input is ignored for
    /// `movedIgnoreTime` after it so a drag that was under way does not jerk the new view.
    float playerMovedTime = -10;
    float movedIgnoreTime = 0.1f;

    /// Set by the camera while it orbits in third person (every frame) and while it orbits
    /// without the body turning: the angles still follow the input, the rotation is the camera's.
    bool thirdPerson = false;
    bool idleOrbit = false;

    /// Dead-zone aiming: look input first moves the aim inside a window of ±deadZone degrees
    /// (dzOffset, read by the weapon pivot); only what passes its edge turns the view.
    bool dzAiming = false;
    float deadZone = 4;
    engine::Vector2 dzOffset;

    void onStart() override;
    void onFrame() override;

    /// Turns by one frame of look axes (x right, y up).
    void look(engine::Vector2 axes);
    /// Writes the parent's rotation from the angles now (also used after the camera sets them).
    void applyRotation();

private:
    engine::Vector2 throughDeadZone(engine::Vector2 turn);
};

}  // namespace fw
