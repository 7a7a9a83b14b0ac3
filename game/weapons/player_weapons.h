#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "framework/pickups/weapon_inventory.h"
#include "framework/player/fps_player_base.h"

class InputControl;
class WeaponBehavior;

/// The weapons the player carries, in slot order, and the one in hand. Switching lowers the
/// weapon in hand, takes the new one up and raises it, playing the switch sound as it begins.
/// Weapon and ammunition pickups hand their contents over through `fw::WeaponInventory`.
///
/// The game's loadout: every level starts with all seven weapons, full reserves and the weapon
/// saved under "CurrentWeapon" in hand. The on-screen grenade button switches to the frag
/// grenade, holds and lets go of fire to throw it, and switches back.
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

    // --- loadout and grenade button --------------------------------------------------------
    /// Colours of the vault's equip buttons, as the art gives them; drawing clamps each channel
    /// at 1, so they show white and full green-blue.
    static constexpr engine::Color kEquipNormal{255, 255, 255, 1};
    static constexpr engine::Color kEquipHighlight{0, 255, 213, 1};

    /// Slot of the weapon selected for play.
    int WeaponIndex = 1;
    /// Slot to return to after a grenade throw.
    int CurrentWeaponIndex = 1;
    /// Shows the grenades left.
    engine::Handle<engine::Text> GrenadeCounterText;

    void onWake() override;
    void onStart() override;

    /// Takes the weapon saved under "CurrentWeapon" into the hand (slot `WeaponIndex` when the
    /// saved name is no weapon's), with every weapon carried and refilled.
    void WeaponSelectionFunc();
    /// Highlights the vault's equip button of that slot; the others keep their colours.
    void ChangeEquipeButtonColor(int Index);
    /// The grenade button: switches to the grenade and holds fire; `Delay`, `GrenadeFireUpFunc`
    /// and `ActiveWeaponAfterGrenadeAgain` follow 0.6, 0.8 and 1.4 s later (game time). With
    /// no grenades left only the return to the weapon follows, on the next frame.
    void GrenadeFireDownFunc();
    void Delay();
    void GrenadeFireUpFunc();
    void ActiveWeaponAfterGrenadeAgain();

    /// Switches to `weaponOrder`[slot]. The first step (switch flag, sound, taking a first
    /// weapon into an empty hand) runs inside the call that starts it; a later switch takes
    /// over from one under way. An empty slot, one out of range or one not carried does
    /// nothing. `isOffhandThrow` marks the switch to an off-hand grenade, `endOffhandThrow`
    /// the switch back from it.
    engine::Routine SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow);
    /// Every weapon carried, every reserve full.
    void GiveAllWeaponsAndAmmo();
    /// Counts the carried weapons into `totalWeapons`.
    void countWeapons();
    bool giveWeapon(int slot) override;
    bool giveAmmo(int slot, int rounds) override;

    static void describe(engine::OperationTable& ops);

  private:
    void showGrenadesLeft(int count);
    void setFireHold(bool held);
    bool canSelect(int slot) const;
    WeaponBehavior* weaponIn(int slot) const;
    void playSwitchSound(int slot);
    void takeInHand(int slot);
    void setHandOffset(float offset);
    engine::Routine moveHand(float target, int switchId);

    int switchId_ = 0;
    /// 0 with the weapon up, 1 with it fully lowered.
    float handOffset_ = 0.0f;
    std::vector<engine::Vector3> restPositions_;
};
