#include "game/weapons/weapon_tile_status.h"

#include "engine/core/entity.h"
#include "engine/prefs/prefs.h"

void WeaponTileStatus::onLateFrame() {
    if (!status) return;
    // Read from what is saved, not from the tile's highlight: the menu's first frame has the
    // pistol in hand before any tile is lit.
    const bool equipped = engine::Prefs::getString("CurrentWeapon") == weapon;
    const std::string words = cover && cover->activeSelf() ? lockedText : equipped ? "Equipped" : "Owned";
    if (status->text != words) status->text = words;
}
