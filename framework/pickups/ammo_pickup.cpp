/*
 * Offers the rounds to the inventory found from the player object and uses up the box only if they
 * were accepted.
 */
#include "framework/pickups/ammo_pickup.h"

#include "framework/pickups/weapon_inventory.h"

namespace fw {

void AmmoPickup::describe(engine::OperationTable& ops) {
    ops.add("PickUpItem", &AmmoPickup::PickUpItem);
}

void AmmoPickup::PickUpItem(engine::Entity* player) {
    WeaponInventory* inventory = inventoryOf(player);
    if (inventory && inventory->giveAmmo(weaponNumber, ammoToAdd)) used();
}

}  // namespace fw
