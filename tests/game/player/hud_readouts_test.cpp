/*
 * Checks the texts that the HUD helpers make from a health figure or a weapon's fields, called
 * directly without a game world.
 */
#include "game/player/hud_readouts.h"

#include <gtest/gtest.h>

#include "game/weapons/weapon_behavior.h"

namespace {

// The player's figure may run below 0 (a hit of 200 leaves -100); the screen never says so.
TEST(HudReadouts, HealthReadsAsAWholeNumberNeverBelowZero) {
    // Halves go to the even neighbour, so 2.5 reads "2" while 3.5 reads "4".
    const struct {
        float points;
        const char* shown;
    } cases[] = {{100, "100"}, {37.4f, "37"}, {2.5f, "2"}, {3.5f, "4"}, {0.4f, "0"}, {0, "0"}, {-4, "0"}, {-100, "0"}};
    for (const auto& c : cases) EXPECT_EQ(HudReadouts::healthText(c.points), c.shown) << c.points;
}

TEST(HudReadouts, AmmunitionReadsClipOverReserveAndGrenadesAsTheirCount) {
    WeaponBehavior gun;
    gun.bulletsLeft = 6;
    gun.ammo = 48;
    EXPECT_EQ(HudReadouts::ammoText(&gun), "6 / 48");
    gun.bulletsLeft = 0;
    gun.ammo = 0;
    EXPECT_EQ(HudReadouts::ammoText(&gun), "0 / 0");
    WeaponBehavior grenade;
    grenade.isGrenade = true;
    grenade.ammo = 3;
    EXPECT_EQ(HudReadouts::ammoText(&grenade), "3");
    // With no weapon the text is a dash, so callers may pass null.
    EXPECT_EQ(HudReadouts::ammoText(nullptr), "-");
}

}  // namespace
