/*
 * Turns look axes into yaw and pitch and writes them to the transform. look() scales the input,
 * passes it through the dead zone, updates the angles, fades the recoil and then calls
 * applyRotation, where recoil and sway are added without changing yaw or pitch themselves.
 */
#include "framework/player/mouse_look.h"

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"

namespace fw {

using engine::Mathf;

namespace {

// Angles read back from a rotation lie in [0, 360); the look works in (-180, 180].
float signedAngle(float deg) {
    return Mathf::deltaAngle(0, deg);
}

}  // namespace

void MouseLook::onStart() {
    engine::Vector3 e = transform().eulerAngles();
    yaw = signedAngle(e.y);
    // A positive x rotation looks down, hence the minus: an x angle of 350 reads as -10 and
    // becomes a pitch of +10.
    pitch = Mathf::clamp(-signedAngle(e.x), minimumPitch, maximumPitch);
    originalRotation = yawRotation = pitchRotation = engine::Quaternion::identity();
}

void MouseLook::onFrame() {
    const engine::InputSystem* input = runtime().getSystem<engine::InputSystem>();
    if (!input) return;
    const engine::VirtualInput& v = input->virtualInput();
    look({v.getAxis(horizontalAxis), v.getAxis(verticalAxis)});
}

engine::Vector2 MouseLook::throughDeadZone(engine::Vector2 turn) {
    if (!dzAiming) {
        dzOffset = {};
        return turn;
    }
    // With a 4 degree zone and the aim at 3, a move of 2 puts the aim at the edge and passes 1 on
    // to the view.
    auto pass = [this](float& offset, float move) {
        float wanted = offset + move;
        offset = Mathf::clamp(wanted, -deadZone, deadZone);
        return wanted - offset;
    };
    return {pass(dzOffset.x, turn.x), pass(dzOffset.y, turn.y)};
}

void MouseLook::look(engine::Vector2 axes) {
    float now = static_cast<float>(time().time);
    bool justMoved = now < playerMovedTime + movedIgnoreTime;
    engine::Vector2 turn = justMoved ? engine::Vector2{} : throughDeadZone(axes * (sensitivity * lookScale));

    horizontalDelta = turn.x;
    verticalDelta = turn.y;
    // Kept inside one turn so a long session does not lose precision.
    yaw = std::fmod(yaw + turn.x, 360.0f);
    pitch = Mathf::clamp(pitch + turn.y, minimumPitch, maximumPitch);

    // Clamped at 0 so a long frame ends the recoil rather than flipping its sign.
    float keep = Mathf::clamp01(1.0f - recoilRecovery * time().deltaTime);
    recoilY *= keep;
    recoilX *= keep;
    applyRotation();
}

void MouseLook::applyRotation() {
    yawRotation = engine::Quaternion::euler(0, yaw + recoilX + sway.x, 0);
    pitchRotation = engine::Quaternion::euler(-(pitch + recoilY + sway.y), 0, 0);
    if (thirdPerson || idleOrbit) return;
    transform().setRotation(originalRotation * yawRotation * pitchRotation);
}

}  // namespace fw
