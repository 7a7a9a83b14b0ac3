#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"

namespace fw {

class CameraControlBase;
class MouseLook;
class FPSWalker;

/// Puts the player somewhere by script (cut-scenes, level start markers, leaving a vehicle):
/// moves the player object to a target's position, turns the view to its heading, stops the
/// walker and tells the camera (`movingTime`) so it follows without easing for a moment.
class PlayerMover : public engine::Behavior {
public:
    engine::Handle<engine::Entity> playerObj;
    /// Found in the scene when not set.
    engine::Handle<CameraControlBase> CameraControlComponent;
    engine::Handle<MouseLook> MouseLookComponent;

    static void describe(engine::OperationTable& ops);
    void onStart() override;

    /// Moves the player to the target's position and heading.
    void MovePlayer(engine::Entity* target);
    /// Moves the player to this object's position and heading.
    void MovePlayerHere() { MovePlayer(&entity()); }
};

}  // namespace fw
