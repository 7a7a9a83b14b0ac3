#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace engine {
class CharacterMover;
class Collider;
}  // namespace engine

namespace fw {

class FPSPlayerBase;
class MouseLook;

/// What the walker reads from the input layer each frame.
struct WalkerInput {
    float x = 0, y = 0;
    bool sprintHeld = false;
    bool jumpPressed = false;
    bool crouchPressed = false;
    bool pronePressed = false;
    bool leanLeftHeld = false;
    bool leanRightHeld = false;
};

/// The movement controller on the player object: a capsule on the engine's character mover that
/// walks, sprints, crouches, lies prone, jumps, falls and leans. It faces where the camera parent
/// looks and moves relative to that facing. The player object's position is the capsule's centre;
/// `eyeOffset` is how far above it the eye sits (the vertical bob adds it to the view).
class FPSWalker : public engine::Behavior {
public:
    // --- input, this frame (the walker reads it; others may zero it) -------------------------
    /// Strafe (+ right) and forward (+ ahead) input, -1..1.
    float inputX = 0;
    float inputY = 0;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string sprintButton = "Sprint";
    std::string jumpButton = "Jump";
    std::string crouchButton = "Crouch";
    std::string proneButton = "Prone";
    std::string leanLeftButton = "Lean Left";
    std::string leanRightButton = "Lean Right";

    // --- speeds, metres per second ---------------------------------------------------------
    float walkSpeed = 4;
    float sprintSpeed = 6.5f;
    float crouchSpeed = 2;
    float proneSpeed = 0.8f;
    /// Share of the speed when moving backward or only sideways.
    float backwardSpeedPercentage = 0.6f;
    float strafeSpeedPercentage = 0.8f;
    /// Factor on every speed (bullet time raises it so the player keeps pace).
    float moveSpeedMult = 1;
    /// How quickly the ground speed reaches its goal, m/s².
    float acceleration = 24;
    float airControl = 0.3f;

    // --- jumping and falling ---------------------------------------------------------------
    float jumpSpeed = 6;
    float gravity = 18;
    /// Falls longer than this many metres hurt: `fallDamageMultiplier` points per metre beyond.
    float fallDamageThreshold = 5.5f;
    float fallDamageMultiplier = 6;
    bool grounded = false;
    /// From a jump's take-off until the walker stands on the ground again.
    bool jumping = false;
    /// Height fallen so far in metres: from the highest point of this time in the air down to
    /// where the capsule is now; 0 on the ground.
    float fallingDistance = 0;
    /// Game time of the last landing.
    float landTime = -10;
    engine::Vector3 velocity;

    // --- sprint ----------------------------------------------------------------------------
    /// Sprinting is possible this frame: standing, on the ground, moving forward, not carrying.
    bool canRun = false;
    bool sprintActive = false;
    /// Ends a sprint; the walker clears it once the sprint input is let go.
    bool cancelSprint = false;
    /// Game time the last sprint ended.
    float sprintStopTime = -10;

    // --- stance ----------------------------------------------------------------------------
    bool crouched = false;
    bool prone = false;
    /// Lying prone and moving: the weapon cannot be raised.
    bool proneMoving = false;
    /// The weapon is put away (sprinting, crawling, carrying): no zoom.
    bool hideWeapon = false;
    float standingHeight = 1.8f;
    float crouchHeight = 1.1f;
    float proneHeight = 0.5f;
    /// Extra height of this player over the standing height, metres (the reach grows with it).
    float playerHeightMod = 0;
    float capsuleRadius = 0.35f;
    /// Eye distance below the top of the capsule.
    float eyeBelowTop = 0.15f;
    /// The eye above the capsule's centre, eased when the stance changes.
    float eyeOffset = 0;
    float stanceSpeed = 8;

    // --- lean ------------------------------------------------------------------------------
    /// Lean factor, -1 (left) .. 1 (right), 0 upright.
    float leanAmt = 0;
    /// Sideways eye offset in metres along the player's right axis.
    float leanPos = 0;
    float leanDistance = 0.45f;
    float leanSpeed = 5;
    /// The object standing for the upper body while leaning (NPCs aim at it), with a collider of
    /// its own (`leanCol`).
    engine::Handle<engine::Entity> leanObj;
    engine::Handle<engine::Collider> leanCol;

    // --- carrying, water -------------------------------------------------------------------
    /// Set by whatever lets the player carry an object; the walker stamps `dropTime` on release.
    bool holdingObject = false;
    float dropTime = -10;
    /// World height of the water surface; the eye below it holds its breath.
    float waterLevel = -engine::Mathf::kInfinity;
    bool holdingBreath = false;
    /// Out of breath: `drownDamage` every `drownInterval` seconds.
    bool drowning = false;
    float holdBreathDuration = 15;
    float drownDamage = 10;
    float drownInterval = 2;

    // --- objects ---------------------------------------------------------------------------
    /// The capsule: the CharacterMover on this object (sized by the walker from its stance).
    engine::Handle<engine::CharacterMover> capsule;
    /// The player object's proper parent (its parent at start when not set).
    engine::Handle<engine::Entity> mainObj;
    engine::Handle<engine::Entity> visibleBodyObj;
    /// Found on this object and in the scene when not set.
    engine::Handle<FPSPlayerBase> FPSPlayerComponent;
    engine::Handle<MouseLook> MouseLookComponent;

    /// Metres walked on the ground since start (the bobs take their stride from it).
    float distanceWalked = 0;
    float strideLength = 1.6f;

    void onWake() override;
    void onStart() override;
    void onFrame() override;

    /// The capsule's height now (stance and height mod included).
    float capsuleHeight() const;
    float horizontalSpeed() const { return engine::Vector3{velocity.x, 0, velocity.z}.magnitude(); }
    bool moving() const { return horizontalSpeed() > 0.1f; }
    /// Places the player at a point facing a yaw, at rest.
    void teleport(engine::Vector3 position, float yawDegrees);
    /// One frame of movement from the given input (what onFrame runs after reading the input).
    void step(const WalkerInput& input, float dt);

private:
    WalkerInput readInput() const;
    void updateStance(const WalkerInput& input);
    void updateSprint(const WalkerInput& input);
    void updateLean(const WalkerInput& input, float dt);
    void updateBreath(float dt);
    void faceView();
    float speedGoal() const;
    engine::Vector3 groundVelocityGoal() const;
    void moveBody(float dt);
    void land();
    bool roomToStand(float height) const;
    float leanRoom(float side) const;
    void resizeCapsule(float oldHeight);
    engine::LayerMask blockingLayers() const;

    float airHighest_ = 0;
    float breathHeldFor_ = 0;
    float drownClock_ = 0;
    bool wasHolding_ = false;
    bool sprintBlocked_ = false;
};

}  // namespace fw
