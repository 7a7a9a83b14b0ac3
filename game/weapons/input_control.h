#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "framework/player/fps_player_base.h"
#include "game/data/level_catalogue.h"

namespace engine {
class VirtualInput;
}
class PlayerWeapons;

/// The player's input reader: once a frame it turns the named buttons and axes of the touch
/// controls, keyboard, mouse and gamepad into the flags and axes the player, camera and weapons
/// read. Without a player, or while the player restarts, nothing is read and everything rests.
/// Created before the components that read it, so they see this frame's input.
///
/// Fire is the game's: with automatic firing on, `fireHold` belongs to the weapon's aim ray and
/// the fire input only works the bow; with it off the fire input holds fire. The frag grenade is
/// thrown only by the grenade button's sequence, so fire input never touches `fireHold` while it
/// is in hand. A press handled by hand applies the level rules of levels 6 to 9.
class InputControl : public engine::Behavior {
  public:
    /// The player this input drives.
    engine::Handle<fw::FPSPlayerBase> FPSPlayerComponent;

    // --- automatic firing ------------------------------------------------------------------
    /// The weapon in hand fires by itself while its aim ray meets a deer or a barrel.
    bool AutomaticFiring = true;
    /// Start of the aim ray; its forward axis is the ray's direction.
    engine::Handle<engine::Entity> AutomaticFiringRaycastStartPoint;
    /// The on-screen fire button: shown while fire is by hand.
    engine::Handle<engine::Entity> FireButton;
    /// Wired by the scene for the player's other components; fire handling does not use it.
    engine::Handle<PlayerWeapons> PlayerWeaponsComponent;
    /// The frag grenade's weapon object, wired by the scene; fire handling does not use it.
    engine::Handle<engine::Entity> Grenade;
    /// Pickup object of the weapon in hand, reported by that weapon every frame; its name tells
    /// the weapon kind. None before any weapon has reported: neither bow nor grenade.
    engine::Handle<engine::Entity> CurrentWeapon;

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

    /// The calm request to every deer tagged "Flesh": the herd stops running and walks.
    void relaxnow();

    static void describe(engine::OperationTable& ops);

  private:
    struct ManualFireAction {
        ManualFireRule rule;
        void (InputControl::*apply)();
    };
    static const ManualFireAction kManualFireActions[];

    void readInput(const engine::VirtualInput& input);
    void readFire(const engine::VirtualInput& input);
    void rest();
    /// Fire is worked by hand now: automatic firing is off, or the bow is in hand.
    bool fireByHand() const;
    void applyManualFireRules();
    void loseForOwnForbiddenTag();
    void startleNearFirstFiveStags();
    void startleNearSevenStags();
    void startleHerdOnce();
};
