#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/core/routine.h"
#include "framework/pickups/weapon_inventory.h"
#include "framework/player/fps_player_base.h"

class InputControl;
class WeaponBehavior;

/// The weapons the player carries, in slot order, and the one in hand. Switching lowers the
/// weapon in hand, takes the new one up and raises it, playing the switch sound as it begins.
/// Weapon and ammunition pickups hand their contents over through `fw::WeaponInventory`.
class PlayerWeapons : public engine::Behavior, public fw::WeaponInventory {
  public:
    /// The weapon objects by slot; each object's name is the weapon's name.
    std::vector<engine::Handle<engine::Entity>> weaponOrder;
    /// The firing component of each weapon object, by slot; filled from `weaponOrder` on wake
    /// when the scene leaves it empty.
    std::vector<engine::Handle<WeaponBehavior>> weaponBehaviors;
    engine::Handle<InputControl> InputComponent;
    engine::Handle<fw::FPSPlayerBase> FPSPlayerComponent;
    /// Source and clip of the weapon-switch sound.
    engine::Handle<engine::AudioSource> aSource;
    std::shared_ptr<const engine::AudioClip> changesnd;

    /// Slot taken into the hand at start.
    int firstWeapon = 0;
    /// Slot of the weapon in hand, -1 before any.
    int currentWeapon = -1;
    engine::Handle<WeaponBehavior> CurrentWeaponBehaviorComponent;
    /// A switch is under way.
    bool switching = false;
    /// A grenade thrown from the off hand is under way: the switch to and from it is silent.
    bool offhandThrowActive = false;
    /// The off-hand grenade is in hand.
    bool displayingGrenade = false;
    /// How many weapons the player can carry, and how many are carried now.
    int maxWeapons = 10;
    int totalWeapons = 0;
    /// Seconds for a whole switch: half to lower the old weapon, half to raise the new one.
    float switchTime = 0.5f;
    /// Metres a weapon sinks out of view while it is switched.
    float switchDropDistance = 0.4f;

    void onWake() override;
    void onStart() override;

    /// Switches to `weaponOrder`[slot]. The first step (switch flag, sound, taking a first
    /// weapon into an empty hand) runs inside the call that starts it; a later switch takes
    /// over from one under way. An empty slot, one out of range or one not carried does
    /// nothing. `isOffhandThrow` marks the switch to an off-hand grenade, `endOffhandThrow`
    /// the switch back from it.
    engine::Routine SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow);
    /// Every weapon carried, every reserve full.
    void GiveAllWeaponsAndAmmo();
    /// The player holds a weapon that is not bare hands.
    bool hasWeaponInHand() const;
    /// Counts the carried weapons into `totalWeapons`.
    void countWeapons();
    bool giveWeapon(int slot) override;
    bool giveAmmo(int slot, int rounds) override;

    static void describe(engine::OperationTable& ops);

  private:
    bool canSelect(int slot) const;
    WeaponBehavior* weaponIn(int slot) const;
    void playSwitchSound();
    void takeInHand(int slot);
    void setHandOffset(float offset);
    engine::Routine moveHand(float target, int switchId);

    int switchId_ = 0;
    /// 0 with the weapon up, 1 with it fully lowered.
    float handOffset_ = 0.0f;
    std::vector<engine::Vector3> restPositions_;
};
