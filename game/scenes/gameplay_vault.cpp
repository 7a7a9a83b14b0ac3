/*
 * Builds the weapon vault and the notice that sends the player to the store for a weapon not
 * owned. Each catalogue entry becomes a tile with two stacked buttons, the tile's own and a
 * cover's, which report the slot number to the player through different operations. The player
 * keeps tiles and covers in two lists filled in slot order, so catalogue order, list order and
 * button argument have to agree.
 */
#include "game/scenes/gameplay_scene_internal.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/contrast_text.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/weapon_catalogue.h"
#include "game/player/fps_player.h"
#include "game/scenes/ui_builder.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_tile_status.h"

using engine::Entity;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;

namespace gameplay {

void buildVault(Runtime& rt, Entity& canvas, FPSPlayer& p) {
    UiBuilder ui(rt);
    Entity& vault = ui.panel("Vault Panel", canvas, kPanelColour, false);
    p.VaultPanel = &vault;
    ui.label("Vault Title", vault, {{0, 260}, kCentre, kLineSize}, "Choose your weapon", {40});
    // Emptied first because the loop appends; leftovers would shift the indexes away from their
    // slots.
    p.EquipeButtons.clear();
    p.UnEquipeButtons.clear();
    for (size_t slot = 0; slot < WeaponCatalogue::kWeapons.size(); ++slot) {
        const std::string name(WeaponCatalogue::kWeapons[slot].name);
        // Four tiles to a row, x from -345 to 345 in steps of 230, with rows 130 apart: slot 5
        // lands at (-115, -20). The row comes from an integer division, done before the cast.
        const Vector2 at{-345 + static_cast<float>(slot % 4) * 230, 110 - static_cast<float>(slot / 4) * 130};
        Entity& tile = ui.element(name + " Button", vault, {at, kCentre, kVaultTileSize});
        engine::Image& picture = ui.face(tile, PlayerWeapons::kEquipNormal);
        tile.addComponentWith<engine::Button>([&](engine::Button& btn) {
            btn.onClick.push_back({&p, "EquipedWeaponsFunc", static_cast<int>(slot)});
        });
        p.EquipeButtons.emplace_back(&tile);
        // The cover over a weapon not owned; the level start lifts it from every owned one.
        Entity& cover = ui.element(name + " Locked", tile, {{0, 0}, kCentre, kVaultTileSize});
        auto& shade = cover.addComponentWith<engine::Image>([](engine::Image& i) {
            i.color = {0.12f, 0.12f, 0.12f, 0.9f};
        });
        // The cover is as large as the tile and has its own button, so while it is up a touch goes
        // to UnEquipedWeaponsFunc instead of EquipedWeaponsFunc.
        cover.addComponentWith<engine::Button>([&](engine::Button& btn) {
            btn.onClick.push_back({&p, "UnEquipedWeaponsFunc", static_cast<int>(slot)});
        });
        ui.element(name + " Lock", cover, {{-78, -22}, kCentre, {24, 24}})
            .addComponentWith<engine::Image>([](engine::Image& i) {
                i.color = {0.95f, 0.75f, 0.3f, 1};
                i.sprite = "Lock";
                i.raycastTarget = false;
            });
        p.UnEquipeButtons.emplace_back(&cover);
        // The name and what the weapon is to the player stay readable over the cover as over
        // the equip colours.
        engine::Text& title = ui.label(name + " Label", tile, {{0, 18}, kCentre, {190, 40}}, name, {24});
        engine::Text& status = ui.label(name + " Status", tile, {{0, -24}, kCentre, {140, 30}}, "", {20});
        for (engine::Text* t : {&title, &status}) {
            // Like the lock picture, the texts take no touches, so a press on them reaches the
            // tile or cover underneath.
            t->raycastTarget = false;
            t->entity().addComponentWith<engine::ContrastText>([&](engine::ContrastText& c) {
                // Either can be behind the text, the tile's face or the cover's shade, so both are
                // given.
                c.backgrounds = {&picture, &shade};
            });
        }
        tile.addComponentWith<WeaponTileStatus>([&](WeaponTileStatus& w) {
            w.cover = &cover;
            w.weapon = name;
            w.status = &status;
        });
    }
    ui.button(vault, "Play", {{0, -240}}, kButtonColour, p, "VaultPlayFunc", std::string());

    // Made after the vault on the same canvas, so it lies above it.
    Entity& unowned = ui.panel("UnEquiped Panel", canvas, kPanelColour, false);
    p.UnEquipedPanel = &unowned;
    ui.label("UnEquiped Text", unowned, {{0, 80}, kCentre, kWideLineSize},
             "Buy this weapon in the store first", {34});
    ui.button(unowned, "Back", {{-160, -80}}, kButtonColour, p, "UnEquipedPanelVaultPanelBackFunc");
    ui.button(unowned, "Store", {{160, -80}}, kButtonColour, p, "UnEquipedPanelVaultPanelPlayFunc");
}

}  // namespace gameplay
