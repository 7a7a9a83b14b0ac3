/*
 * Places the player at a target's position and heading, then brings the view into line with it. A
 * player with an FPSWalker goes through teleport, which also clears its speed and fall record;
 * without one the transform is set directly.
 */
#include "framework/player/player_mover.h"

#include "engine/core/log.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "framework/player/camera_control_base.h"
#include "framework/player/fps_walker.h"
#include "framework/player/mouse_look.h"

namespace fw {

void PlayerMover::describe(engine::OperationTable& ops) {
    ops.add("MovePlayer", &PlayerMover::MovePlayer);
    ops.add("MovePlayerHere", &PlayerMover::MovePlayerHere);
}

void PlayerMover::onStart() {
    if (!CameraControlComponent) CameraControlComponent = runtime().findObjectOfType<CameraControlBase>();
    if (!MouseLookComponent) MouseLookComponent = runtime().findObjectOfType<MouseLook>();
}

void PlayerMover::MovePlayer(engine::Entity* target) {
    if (!playerObj || !target) {
        engine::Log::error("'" + entity().name() + "': PlayerMover needs a player and a target");
        return;
    }
    float now = static_cast<float>(time().time);
    // Brought into the signed range MouseLook starts with: 270 becomes -90.
    float heading = engine::Mathf::deltaAngle(0, target->transform().eulerAngles().y);
    if (FPSWalker* walker = playerObj->getComponent<FPSWalker>()) {
        walker->teleport(target->transform().position(), heading);
    } else {
        playerObj->transform().setPositionAndRotation(target->transform().position(),
                                                      engine::Quaternion::euler(0, heading, 0));
    }
    // The view has to take the new heading as well, because the walker copies its yaw from the
    // view each step and would turn back. The time stamp makes look() drop input briefly.
    if (MouseLookComponent) {
        MouseLookComponent->yaw = heading;
        MouseLookComponent->playerMovedTime = now;
        MouseLookComponent->applyRotation();
    }
    if (CameraControlComponent) CameraControlComponent->movingTime = now;
}

}  // namespace fw
