#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/player/fps_player_base.h"

namespace engine {
class VirtualInput;
}

/// The player's input reader: once a frame it turns the named buttons and axes of the touch
/// controls, keyboard, mouse and gamepad into the flags and axes the player, camera and weapons
/// read. Without a player, or while the player restarts, nothing is read and everything rests.
/// Created before the components that read it, so they see this frame's input.
class InputControl : public engine::Behavior {
  public:
    /// The player this input drives.
    engine::Handle<fw::FPSPlayerBase> FPSPlayerComponent;

    // --- weapon ----------------------------------------------------------------------------
    /// The weapon in hand fires while this is true.
    bool fireHold = false;
    /// Aim down the sights while held.
    bool zoomHold = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool grenadeHold = false;

    // --- player ----------------------------------------------------------------------------
    bool useHold = false;
    bool menuPress = false;
    bool pausePress = false;
    bool bulletTimePress = false;
    bool toggleCameraDown = false;
    bool toggleCameraHold = false;
    bool jumpHold = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;

    // --- axes ------------------------------------------------------------------------------
    /// Strafe and walk, -1..1.
    float moveX = 0.0f;
    float moveY = 0.0f;
    /// Look movement this frame.
    float lookX = 0.0f;
    float lookY = 0.0f;

    void onWake() override;
    void onFrame() override;

  private:
    void readInput(const engine::VirtualInput& input);
    void readFire(const engine::VirtualInput& input);
    void rest();
};
