/*
 * Heals the player found from the given object, then uses up the kit whatever the player's health
 * was.
 */
#include "framework/pickups/health_pickup.h"

#include "framework/player/fps_player_base.h"

namespace fw {

void HealthPickup::describe(engine::OperationTable& ops) {
    ops.add("PickUpItem", &HealthPickup::PickUpItem);
}

void HealthPickup::PickUpItem(engine::Entity* player) {
    FPSPlayerBase* p = playerOf(player);
    if (!p) return;
    p->HealPlayer(healthToAdd, false);
    used();
}

}  // namespace fw
