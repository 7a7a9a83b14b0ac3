#pragma once
#include "engine/core/operation_table.h"
#include "framework/pickups/pickup.h"

namespace fw {

/// A weapon lying in the world: using it gives the weapon of `weaponNumber` (a slot of the
/// player's weapon order) to the inventory.
class WeaponPickup : public Pickup {
public:
    int weaponNumber = 0;

    static void describe(engine::OperationTable& ops);
    void PickUpItem(engine::Entity* player);
};

}  // namespace fw
