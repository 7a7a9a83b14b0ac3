#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace fw {

class FPSPlayerBase;
class WeaponInventory;

/// What every usable pickup shares: the reticle the crosshair shows over it and whether it goes
/// once used. The player's use input sends "PickUpItem" (the player's object as argument) to
/// the object under the crosshair; each kind answers it in its own way.
class Pickup : public engine::Behavior {
public:
    /// The crosshair texture while the player looks at it; empty takes the player's own.
    std::string pickupReticle;
    bool removeOnUse = true;

protected:
    /// Removes the pickup's object when it goes once used.
    void used();
    static FPSPlayerBase* playerOf(engine::Entity* player);
    static WeaponInventory* inventoryOf(engine::Entity* player);
};

}  // namespace fw
