/*
 * Applies the hunger and thirst changes to the player, then uses up the item even when both
 * amounts are 0.
 */
#include "framework/pickups/food_pickup.h"

#include "framework/player/fps_player_base.h"

namespace fw {

void FoodPickup::describe(engine::OperationTable& ops) {
    ops.add("PickUpItem", &FoodPickup::PickUpItem);
}

void FoodPickup::PickUpItem(engine::Entity* player) {
    FPSPlayerBase* p = playerOf(player);
    if (!p) return;
    if (hungerAmt != 0) p->UpdateHunger(hungerAmt);
    if (thirstAmt != 0) p->UpdateThirst(thirstAmt);
    used();
}

}  // namespace fw
