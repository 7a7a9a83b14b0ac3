/*
 * Derives a tile's status words from its cover and colour.
 */
#include "game/weapons/weapon_tile_status.h"

#include "engine/core/entity.h"

void WeaponTileStatus::onLateFrame() {
    if (!status || !tile) return;
    const engine::Color c = tile->color;
    // Alpha is not compared.
    const bool equipped = c.r == highlight.r && c.g == highlight.g && c.b == highlight.b;
    // An active cover outranks the highlight.
    const std::string words = cover && cover->activeSelf() ? lockedText : equipped ? "Equipped" : "Owned";
    if (status->text != words) status->text = words;
}
