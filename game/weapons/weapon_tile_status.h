#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

/// The words under a weapon's name on a vault tile, kept in step with what the tile shows:
/// `lockedText` while its cover (a weapon not owned) is up, "Equipped" while the tile wears the
/// equip highlight, "Owned" otherwise. Written after each frame's work.
class WeaponTileStatus : public engine::Behavior {
  public:
    engine::Handle<engine::Image> tile;
    engine::Handle<engine::Entity> cover;
    /// The vault's equip highlight colour, as its buttons are given it.
    engine::Color highlight;
    engine::Handle<engine::Text> status;
    /// What a weapon not owned says: "Locked", or its price.
    std::string lockedText = "Locked";

    void onLateFrame() override;
};
