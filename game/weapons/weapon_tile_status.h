#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

/// The words under a weapon's name on a vault tile: `lockedText` while its cover (a weapon not
/// owned) is up, "Equipped" while the weapon is the one saved under "CurrentWeapon", "Owned"
/// otherwise. Written after each frame's work.
class WeaponTileStatus : public engine::Behavior {
  public:
    engine::Handle<engine::Entity> cover;
    /// The weapon's name, as "CurrentWeapon" saves it.
    std::string weapon;
    engine::Handle<engine::Text> status;
    /// What a weapon not owned says: "Locked", or its price.
    std::string lockedText = "Locked";

    void onLateFrame() override;
};
