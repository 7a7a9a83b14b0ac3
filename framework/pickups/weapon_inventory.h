#pragma once

namespace fw {

/// What the pickups ask of the player's weapon inventory. The game's inventory implements it
/// beside its component base; a pickup finds it among the player object's children.
class WeaponInventory {
public:
    virtual ~WeaponInventory() = default;
    /// Takes the weapon of a slot into the inventory and the hand (trading the weapon in hand
    /// when the inventory is full and the new one counts toward it); a weapon already carried
    /// gives its ammunition instead. False when nothing was taken.
    virtual bool giveWeapon(int slot) = 0;
    /// Adds rounds to the reserve of a slot's weapon (a negative slot: the weapon in hand), up
    /// to its maximum. False when there is no such weapon or its reserve is full.
    virtual bool giveAmmo(int slot, int rounds) = 0;
};

}  // namespace fw
