/*
 * Checks the text and colour of the on-screen health and ammunition figures. The text cases call
 * the static formatters directly with plain values, while the colour case puts the component in a
 * running world, changes the player's hit points and steps one frame before reading the label.
 */
#include "game/player/hud_readouts.h"

#include <gtest/gtest.h>

#include "engine/core/math/color.h"
#include "game/player_fixture.h"
#include "game/weapons/weapon_behavior.h"

namespace {

// The player's figure may run below 0 (a hit of 200 leaves -100); the screen never says so.
TEST(HudReadouts, HealthReadsAsAWholeNumberNeverBelowZero) {
    // Halves go to the even neighbour: 2.5 reads "2" but 3.5 reads "4". Rounding halves upwards
    // would break the first of these.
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
    EXPECT_EQ(HudReadouts::ammoText(nullptr), "-");
}

class HudReadoutsOnScreen : public gametest::PlayerFixture {};

// The figure the player sees warns of low health: yellow at 40 and below, red at 25 and below.
TEST_F(HudReadoutsOnScreen, TheShownHealthTurnsYellowThenRedAsItRunsLow) {
    build();
    engine::Text& shown = world.rt.createEntity("Shown Health").addComponent<engine::Text>();
    const engine::Color normal{0.9f, 0.95f, 1, 1};
    // Set before the component is created, because this is the colour the label must return to.
    shown.color = normal;
    world.rt.createEntity("HUD Readouts").addComponentWith<HudReadouts>([&](HudReadouts& r) {
        r.player = p;
        r.health = &shown;
    });
    const struct {
        float points;
        engine::Color colour;
    } cases[] = {{100, normal},
                 {41, normal},
                 {40, engine::Color::yellow()},
                 {26, engine::Color::yellow()},
                 {25, engine::Color::red()},
                 {0, engine::Color::red()},
                 {90, normal}};
    // The cases share one label, so the order matters: 90 after 0 proves that red is undone once
    // health recovers.
    for (const auto& c : cases) {
        p->hitPoints = c.points;
        world.frames(1);
        EXPECT_EQ(shown.color, c.colour) << c.points;
    }
}

}  // namespace
