#pragma once
#include "engine/core/operation_table.h"
#include "framework/pickups/pickup.h"

namespace fw {

/// A first-aid kit: using it heals the player by `healthToAdd` hit points.
class HealthPickup : public Pickup {
public:
    float healthToAdd = 25;

    static void describe(engine::OperationTable& ops);
    void PickUpItem(engine::Entity* player);
};

}  // namespace fw
