/*
 * Gives the kinds of pickup their shared lookups and removal. The player component is sought
 * upward from the given object and the inventory downward; either can come back null, so callers
 * check.
 */
#include "framework/pickups/pickup.h"

#include "engine/core/runtime.h"
#include "framework/pickups/weapon_inventory.h"
#include "framework/player/fps_player_base.h"

namespace fw {

void Pickup::used() {
    if (removeOnUse) runtime().destroy(entity());
}

FPSPlayerBase* Pickup::playerOf(engine::Entity* player) {
    return player ? player->getComponentInParent<FPSPlayerBase>() : nullptr;
}

WeaponInventory* Pickup::inventoryOf(engine::Entity* player) {
    return player ? player->getComponentInChildren<WeaponInventory>(true) : nullptr;
}

}  // namespace fw
