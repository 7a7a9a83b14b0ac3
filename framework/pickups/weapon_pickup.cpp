/*
 * Asks the player's inventory to take the weapon and uses up the pickup only when it reports
 * something taken.
 */
#include "framework/pickups/weapon_pickup.h"

#include "framework/pickups/weapon_inventory.h"

namespace fw {

void WeaponPickup::describe(engine::OperationTable& ops) {
    ops.add("PickUpItem", &WeaponPickup::PickUpItem);
}

void WeaponPickup::PickUpItem(engine::Entity* player) {
    WeaponInventory* inventory = inventoryOf(player);
    if (inventory && inventory->giveWeapon(weaponNumber)) used();
}

}  // namespace fw
