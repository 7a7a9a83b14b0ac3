#pragma once
#include <array>
#include <utility>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "framework/player/camera_control_base.h"

namespace engine {
class ClipPlayer;
class Transform;
}  // namespace engine
namespace fw {
class FPSWalker;
class GunSway;
class Ironsights;
class MouseLook;
class VisibleBody;
class WorldRecenter;
}  // namespace fw
class FPSPlayer;
class InputControl;

/// The player's view, on the main camera under the camera parent. In first person the eye
/// follows a smoothed copy of the player's position plus the walking bob and rolls with
/// strafing, leaning and looking; in third person the camera orbits behind the player at a
/// zoomable distance, pulled in front of whatever lies between. A tap of the camera toggle
/// switches between the two, a hold orbits the view without turning the body. Every frame,
/// paused ones too, it works out the landing dip that lowers the weapon after a landing.
/// The camera is also where others find the player (`playerObj`) and its weapon (`weaponObj`).
class CameraControl : public fw::CameraControlBase {
  public:
    /// A scene reference the camera itself never reads.
    engine::Handle<engine::Entity> gun;
    engine::Handle<fw::FPSWalker> FPSWalkerComponent;
    engine::Handle<fw::MouseLook> MouseLookComponent;
    engine::Handle<fw::VisibleBody> VisibleBodyComponent;
    engine::Handle<FPSPlayer> FPSPlayerComponent;
    engine::Handle<fw::GunSway> GunSwayComponent;
    /// Turn rates driven by camera clips, degrees per 1/75 s; zero while no clip plays.
    float CameraYawAmt = 0;
    float CameraPitchAmt = 0;
    float CameraRollAmt = 0;
    bool allowThirdPerson = true;
    /// Normal smoothing time of the followed position, and the one in use now (it eases toward
    /// its goal at 1 per second).
    float camSmoothSpeed = 0.075f;
    float lerpSpeedAmt = 0;
    /// Where the eye heads this frame, where it is (first person) or the orbit centre (third
    /// person), and the smoothed copy of the first.
    engine::Vector3 targetPos{1, 1, 1};
    engine::Vector3 camPos;
    engine::Vector3 tempLerpPos{1, 1, 1};
    /// Scene values the camera itself never reads.
    float horizontalRotateSpeed = 5;
    float verticalRotateSpeed = 5;
    /// Third-person offset from the orbit centre: x sideways, y height.
    engine::Vector2 offset;
    float minZoom = 1.45f;
    float maxZoom = 10;
    /// Pitch range of the orbit, degrees (positive looks up).
    float verticalMin = -25;
    float verticalMax = 85;
    bool thirdPersonActive = false;
    /// The toggle has been held past the tap time in third person: the view orbits freely.
    bool rotating = false;
    /// The third-person distance asked for.
    float zoomDistance = 0;
    /// Radius of the line-of-sight sphere and what is added to a hit's distance.
    float sphereSizeTpCol = 0.3f;
    float rayTestPadding = -0.5f;
    /// Smoothed line-of-sight correction (0 or negative), added to the eased distance.
    float currentDistance = 0;
    /// Height the orbit offset eases to on the way back to first person, and the distance at
    /// which that way back ends.
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    /// Set by whatever knows the eye is below the water surface.
    bool viewUnderwater = false;
    /// Layers that stop the third-person camera; triggers never do.
    engine::LayerMask clipMask = engine::PhysicsWorld::kDefaultLayers;

    void onStart() override;
    void onFrame() override;

    /// The remainder of angle by 360 (it keeps angle's sign), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// How much nearer than `zoomDistance` the camera must come so that a sphere swept from
    /// `target` along `direction` (any length) stops short of the first blocking collider:
    /// hit distance - zoomDistance + rayTestPadding, or 0 with nothing in the way.
    float AdjustLineOfSight(engine::Vector3 target, engine::Vector3 direction);

  private:
    /// Each neighbour the scene must supply, by name, and whether it was found.
    std::array<std::pair<const char*, bool>, 10> neighbours() const;
    bool neighboursPresent() const;
    void toggleInput(float now);
    void follow(float now);
    float smoothingTime(float now);
    bool playerWhereItBelongs() const;
    void firstPerson(float now);
    void restoreFirstPerson(float now);
    void rollFactors();
    void thirdPerson(float now);
    void enterThirdPerson(float now);
    void switchBack();
    void keepInSight();
    bool activePlacement() const;
    void placeThirdPerson(float now);
    void landingDip(float now);
    engine::Transform& player() const;
    engine::Transform& cameraParent() const;

    engine::Handle<fw::Ironsights> IronsightsComponent;
    engine::Handle<fw::WorldRecenter> WorldRecenterComponent;
    engine::Handle<InputControl> InputComponent;
    engine::Handle<engine::ClipPlayer> AnimationComponent;
    engine::Quaternion tempCamAngles;
    /// Rate at which the first-person rotation returns to level; it also scales the roll terms.
    float returnSpeedAmt = 4;
    bool landState = false;
    float landStartTime = 0;
    float landElapsedTime = 0;
    float landTime = 0.35f;
    float landAmt = 20;
    float landValue = 0;
    float gunDown = 0;
    engine::Vector3 dampVel;
    /// Origin of the third-person line-of-sight test.
    engine::Vector3 targetPos2;
    float rollAmt = 0;
    float lookRollAmt = 0;
    engine::Vector2 offsetAmt;
    float vertical = 0;
    float horizontal = 0;
    /// Third person: the camera parent carries the orbit (the body turns with the view).
    bool angleState = false;
    /// The third-person set-up has run; cleared when first person is restored.
    bool tpState = false;
    float tpPressTime = 0;
    bool tpPressState = true;
    bool idleRotating = false;
    /// The player moved while orbiting: the body's yaw takes over again when it acts.
    bool rotated = false;
    float smoothedDistance = 0;
    float targetDistance = 0;
    /// From the orbit centre toward the camera, not normalised.
    engine::Vector3 direction;
    engine::Quaternion camRotation;
    bool tpSwitching = false;
    float distanceVelocity = 0;
};
