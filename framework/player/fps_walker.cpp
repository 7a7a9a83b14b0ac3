/*
 * Turns one frame of input into movement of the player's capsule. onFrame gathers a WalkerInput
 * for step, which faces the body along the camera's yaw, settles stance, sprint and jump, and then
 * moves. That order matters, since the speed goal reads the stance and sprint flags and the
 * direction reads the facing. moveBody takes ground contact from the move itself, so the stages
 * before it start from the previous frame's `grounded`. Lean and breath are then judged at the new
 * position, and fall and drowning damage go out through FPSPlayerBase.
 */
#include "framework/player/fps_walker.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "framework/player/fps_player_base.h"
#include "framework/player/mouse_look.h"

namespace fw {

using engine::Mathf;
using engine::Vector3;

namespace {

// Input below this counts as none: thumbsticks and touch pads rest a little off zero.
constexpr float kInputDeadZone = 0.1f;
// While on the ground the capsule is pressed down a little so it follows slopes and steps down.
constexpr float kGroundStick = 2;

}  // namespace

void FPSWalker::onWake() {
    if (!mainObj && transform().parent()) mainObj = &transform().parent()->entity();
    if (!FPSPlayerComponent) FPSPlayerComponent = entity().getComponent<FPSPlayerBase>();
    capsule = entity().getComponent<engine::CharacterMover>();
    if (!capsule) {
        engine::Log::error("'" + entity().name() + "': the walker needs a CharacterMover on its object");
    } else {
        capsule->setRadius(capsuleRadius);
        capsule->setHeight(capsuleHeight());
    }
    eyeOffset = capsuleHeight() * 0.5f - eyeBelowTop;
    // A walker starts out ungrounded, so the fall record begins at its own height; left at 0, a
    // start at y = -20 would count as a 20 m fall on the first landing.
    airHighest_ = transform().position().y;
}

void FPSWalker::onStart() {
    if (!MouseLookComponent) MouseLookComponent = runtime().findObjectOfType<MouseLook>();
}

void FPSWalker::onFrame() {
    float dt = time().deltaTime;
    // moveBody divides by dt to measure the real speed, so a frame with no time must not get
    // through.
    if (dt <= 0) return;
    // A dead or restarting player does not walk on whatever was held when it happened.
    bool ignoreInput =
        FPSPlayerComponent && (FPSPlayerComponent->restarting || FPSPlayerComponent->hitPoints < 1);
    step(ignoreInput ? WalkerInput{} : readInput(), dt);
}

float FPSWalker::capsuleHeight() const {
    float stance = prone ? proneHeight : crouched ? crouchHeight : standingHeight;
    return stance + playerHeightMod;
}

void FPSWalker::step(const WalkerInput& input, float dt) {
    inputX = Mathf::clamp(input.x, -1.0f, 1.0f);
    inputY = Mathf::clamp(input.y, -1.0f, 1.0f);
    faceView();
    updateStance(input);
    updateSprint(input);
    // Jumping out of a crouch stands up first; with no headroom the player stays crouched and does
    // not jump. Clearing `grounded` matters, because moveBody would otherwise replace the jump
    // speed with the small downward press.
    if (input.jumpPressed && grounded && !prone) {
        if (crouched && roomToStand(standingHeight + playerHeightMod)) {
            crouched = false;
            resizeCapsule(crouchHeight + playerHeightMod);
        }
        if (!crouched) {
            velocity.y = jumpSpeed;
            jumping = true;
            grounded = false;
        }
    }
    moveBody(dt);
    updateLean(input, dt);
    updateBreath(dt);

    if (wasHolding_ && !holdingObject) dropTime = static_cast<float>(time().time);
    wasHolding_ = holdingObject;
    proneMoving = prone && moving();
    hideWeapon = sprintActive || proneMoving || holdingObject;
    eyeOffset = Mathf::lerp(eyeOffset, capsuleHeight() * 0.5f - eyeBelowTop, stanceSpeed * dt);
}

void FPSWalker::faceView() {
    if (!MouseLookComponent) return;
    float yaw = MouseLookComponent->transform().eulerAngles().y;
    transform().setRotation(engine::Quaternion::euler(0, yaw, 0));
}

void FPSWalker::updateStance(const WalkerInput& input) {
    // Rising needs room, and a refused change leaves both flags as they were. The old height has
    // to be taken before the flags change because capsuleHeight() is computed from them.
    auto tryStance = [this](bool wantCrouch, bool wantProne) {
        float goal = (wantProne ? proneHeight : wantCrouch ? crouchHeight : standingHeight) + playerHeightMod;
        if (goal > capsuleHeight() && !roomToStand(goal)) return false;
        float before = capsuleHeight();
        crouched = wantCrouch;
        prone = wantProne;
        resizeCapsule(before);
        return true;
    };
    if (input.pronePressed && grounded) {
        // Getting up from prone goes as far up as there is room for.
        if (prone) {
            if (!tryStance(false, false)) tryStance(true, false);
        } else {
            tryStance(false, true);
        }
    }
    if (input.crouchPressed && grounded) {
        if (prone || !crouched) {
            tryStance(true, false);
        } else {
            tryStance(false, false);
        }
    }
}

void FPSWalker::updateSprint(const WalkerInput& input) {
    bool wasSprinting = sprintActive;
    // A cancelled sprint stays off until the sprint input is let go.
    if (cancelSprint && !input.sprintHeld) cancelSprint = false;
    bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    // Ground contact is left out until sprintActive has been decided; with it included here, a
    // jump would end the sprint.
    canRun = !crouched && !prone && !holdingObject && !zoomed && !cancelSprint && inputY > kInputDeadZone;
    bool wants = input.sprintHeld && canRun;
    // A sprint starts on the ground but carries through a jump.
    sprintActive = wants && (grounded || sprintActive);
    canRun = canRun && grounded;
    if (wasSprinting && !sprintActive) sprintStopTime = static_cast<float>(time().time);
}

float FPSWalker::speedGoal() const {
    float base = prone ? proneSpeed : crouched ? crouchSpeed : sprintActive ? sprintSpeed : walkSpeed;
    return base * moveSpeedMult;
}

// At full forward and right input the length is 1.41, so both parts scale to 0.71 and the strafe
// share makes the sideways one 0.57: about 3.6 m/s at a walk speed of 4. Input shorter than 1 is
// not scaled up, so a half-pushed stick walks at half speed.
Vector3 FPSWalker::groundVelocityGoal() const {
    float x = std::abs(inputX) > kInputDeadZone ? inputX : 0;
    float y = std::abs(inputY) > kInputDeadZone ? inputY : 0;
    // Diagonals are no faster than straight ahead.
    float length = std::sqrt(x * x + y * y);
    float scale = length > 1 ? 1 / length : 1;
    Vector3 local{x * strafeSpeedPercentage, 0, y * (y < 0 ? backwardSpeedPercentage : 1.0f)};
    return transform().transformDirection(local * scale) * speedGoal();
}

void FPSWalker::updateLean(const WalkerInput& input, float dt) {
    bool mayLean = grounded && !sprintActive && !prone;
    float goal =
        mayLean ? static_cast<float>(input.leanRightHeld) - static_cast<float>(input.leanLeftHeld) : 0.0f;
    leanAmt = Mathf::moveTowards(leanAmt, goal, leanSpeed * dt);
    // A wall beside the player stops the lean short of it, so the eye never pokes through.
    if (leanDistance > 0) {
        // Turns the free metres into a share of the full lean: 0.225 m free of 0.45 gives 0.5, so
        // the player leans halfway at most.
        float room = leanRoom(leanAmt < 0 ? -1.0f : 1.0f) / leanDistance;
        leanAmt = Mathf::clamp(leanAmt, -room, room);
    }
    leanPos = leanAmt * leanDistance;
    if (leanObj) leanObj->transform().setLocalPosition({leanPos, eyeOffset - 0.1f, 0});
}

void FPSWalker::updateBreath(float dt) {
    holdingBreath = transform().position().y + eyeOffset < waterLevel;
    breathHeldFor_ = holdingBreath ? breathHeldFor_ + dt : 0;
    drowning = breathHeldFor_ > holdBreathDuration;
    if (!drowning) {
        drownClock_ = 0;
        return;
    }
    // The clock rests at 0 until drowning starts, so the first damage comes at once and the next
    // after drownInterval. With the defaults that is just past 15 s under water, then every 2 s.
    drownClock_ -= dt;
    if (drownClock_ > 0) return;
    drownClock_ = drownInterval;
    if (FPSPlayerComponent) FPSPlayerComponent->ApplyDamage(drownDamage, nullptr, false);
}

void FPSWalker::land() {
    // A fall of 8 m with the defaults costs (8 - 5.5) * 6 = 15 points. The distance is cleared
    // below, so the damage has to be dealt first.
    if (fallingDistance > fallDamageThreshold && FPSPlayerComponent) {
        FPSPlayerComponent->ApplyDamage((fallingDistance - fallDamageThreshold) * fallDamageMultiplier,
                                        nullptr, false);
    }
    jumping = false;
    fallingDistance = 0;
    landTime = static_cast<float>(time().time);
}

// Clears the speed and restarts the fall record at the new height; otherwise a player moved down
// while in the air would be hurt for the difference on landing.
void FPSWalker::teleport(Vector3 position, float yawDegrees) {
    transform().setPositionAndRotation(position, engine::Quaternion::euler(0, yawDegrees, 0));
    velocity = {};
    airHighest_ = position.y;
    fallingDistance = 0;
    jumping = false;
}

// --- input and body ---------------------------------------------------------------------

WalkerInput FPSWalker::readInput() const {
    const engine::InputSystem* input = runtime().getSystem<engine::InputSystem>();
    if (!input) return {};
    const engine::VirtualInput& v = input->virtualInput();
    // Filled by position, so the order has to match the fields of WalkerInput. Sprint and lean are
    // held states; jump, crouch and prone count in the frame they are pressed.
    return {v.getAxis(horizontalAxis),   v.getAxis(verticalAxis),       v.getButton(sprintButton),
            v.getButtonDown(jumpButton), v.getButtonDown(crouchButton), v.getButtonDown(proneButton),
            v.getButton(leanLeftButton), v.getButton(leanRightButton)};
}

engine::LayerMask FPSWalker::blockingLayers() const {
    const engine::PhysicsWorld* world = runtime().getSystem<engine::PhysicsWorld>();
    engine::LayerMask mask = 0;
    for (int layer = 0; layer < 32; ++layer) {
        if (!world || !world->isLayerCollisionIgnored(entity().layer(), layer))
            mask |= engine::LayerMask{1} << layer;
    }
    return mask;
}

// Call it after the stance flags change, with the height from before. Standing to crouching by
// default gives (1.1 - 1.8) / 2, so the centre drops 0.35 m.
void FPSWalker::resizeCapsule(float oldHeight) {
    if (!capsule) return;
    float height = capsuleHeight();
    capsule->setHeight(height);
    // The feet stay where they are: the centre moves by half the change.
    transform().setPosition(transform().position() + Vector3{0, (height - oldHeight) * 0.5f, 0});
}

bool FPSWalker::roomToStand(float height) const {
    engine::PhysicsWorld* world = runtime().getSystem<engine::PhysicsWorld>();
    // The sweep covers just the added height: 0.7 m up from the capsule's top sphere when rising
    // from a crouch by default. The sphere is a little thinner than the capsule so that a wall at
    // the player's side does not count as a ceiling.
    float grow = height - capsuleHeight();
    if (!world || grow <= 0) return true;
    Vector3 topSphere = transform().position() + Vector3{0, capsuleHeight() * 0.5f - capsuleRadius, 0};
    return !world->sphereCast(topSphere, capsuleRadius * 0.95f, Vector3::up(), grow, blockingLayers(), false);
}

float FPSWalker::leanRoom(float side) const {
    engine::PhysicsWorld* world = runtime().getSystem<engine::PhysicsWorld>();
    if (!world) return leanDistance;
    Vector3 upperBody = transform().position() + Vector3{0, eyeOffset, 0};
    constexpr float kHeadRadius = 0.15f;
    auto hit = world->sphereCast(upperBody, kHeadRadius, transform().right() * side, leanDistance,
                                 blockingLayers(), false);
    return hit ? std::max(0.0f, hit->distance - 0.05f) : leanDistance;
}

void FPSWalker::moveBody(float dt) {
    Vector3 goal = groundVelocityGoal();
    Vector3 across{velocity.x, 0, velocity.z};
    across = Vector3::moveTowards(across, goal, acceleration * (grounded ? 1.0f : airControl) * dt);
    velocity.x = across.x;
    velocity.z = across.z;
    velocity.y = grounded ? -kGroundStick : velocity.y - gravity * dt;
    if (!capsule) return;

    Vector3 before = transform().position();
    engine::CharacterMover::CollisionFlags touched = capsule->move(velocity * dt);
    Vector3 after = transform().position();
    // What the capsule really did: walking into a tree leaves no speed to bob with.
    velocity.x = (after.x - before.x) / dt;
    velocity.z = (after.z - before.z) / dt;
    if (touched.above && velocity.y > 0) velocity.y = 0;

    bool wasGrounded = grounded;
    grounded = touched.below;
    if (!grounded) {
        if (wasGrounded) airHighest_ = before.y;
        airHighest_ = std::max(airHighest_, after.y);
        fallingDistance = airHighest_ - after.y;
        return;
    }
    if (!wasGrounded) {
        // The last stretch of the fall ends in this frame and was not measured in the air, so it
        // is added before land() works out the damage.
        fallingDistance = std::max(fallingDistance, airHighest_ - after.y);
        land();
    }
    airHighest_ = after.y;
    distanceWalked += Vector3{after.x - before.x, 0, after.z - before.z}.magnitude();
}

}  // namespace fw
