#pragma once
#include "engine/core/operation_table.h"
#include "framework/pickups/pickup.h"

namespace fw {

/// A box of rounds: using it adds `ammoToAdd` to the reserve of `weaponNumber`'s weapon (a
/// negative number: the weapon in hand). A full reserve leaves the box where it is.
class AmmoPickup : public Pickup {
public:
    int weaponNumber = -1;
    int ammoToAdd = 30;

    static void describe(engine::OperationTable& ops);
    void PickUpItem(engine::Entity* player);
};

}  // namespace fw
