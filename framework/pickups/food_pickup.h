#pragma once
#include "engine/core/operation_table.h"
#include "framework/pickups/pickup.h"

namespace fw {

/// Something to eat or drink: using it changes the player's hunger by `hungerAmt` and thirst by
/// `thirstAmt` (both grow as the need grows, so food and drink carry negative amounts). An
/// amount of 0 leaves that need alone.
class FoodPickup : public Pickup {
public:
    float hungerAmt = -25;
    float thirstAmt = 0;

    static void describe(engine::OperationTable& ops);
    void PickUpItem(engine::Entity* player);
};

}  // namespace fw
