// Keys on the play screen that the phone has buttons for: the grenade key throws as the HUD's
// grenade button does (and like it is out of reach under a panel), and the menu key stops the
// game under its card until pressed again.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/text.h"
#include "game/gameplay_world.h"
#include "game/weapons/player_weapons.h"

namespace {

TEST(GrenadeKey, ThrowsAsTheButtonDoesOnlyWhileNothingCoversTheView) {
    gametest::GameplayWorld world;
    ASSERT_TRUE(world.load(0));
    world.frames(2);
    auto* weapons = world.rt.findObjectOfType<PlayerWeapons>();
    ASSERT_NE(weapons, nullptr);
    const std::string before = weapons->GrenadeCounterText->text;
    auto press = [&] {
        world.input->devices().pressKey(engine::Key::G);
        world.frames(1);
        world.input->devices().releaseKey(engine::Key::G);
        world.frames(1);
    };
    press();
    EXPECT_EQ(weapons->GrenadeCounterText->text, before) << "under the briefing nothing is thrown";
    ASSERT_TRUE(world.confirmBriefing());
    world.frames(2);
    press();
    EXPECT_EQ(weapons->GrenadeCounterText->text, std::to_string(std::stoi(before) - 1)) << "one grenade fewer";
}

TEST(MenuKey, StopsTheGameUnderItsCardUntilPressedAgain) {
    gametest::GameplayWorld world;
    ASSERT_TRUE(world.load(0));
    world.frames(2);
    ASSERT_TRUE(world.confirmBriefing());
    world.frames(2);
    engine::Transform* card = world.rt.find("HUD Canvas")->transform().find("Menu Card");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->entity().activeSelf());
    const auto tab = [&] {
        world.input->devices().pressKey(engine::Key::Tab);
        world.frames(1);
        world.input->devices().releaseKey(engine::Key::Tab);
        world.frames(1);
    };
    tab();
    EXPECT_TRUE(card->entity().activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 0);
    tab();
    EXPECT_FALSE(card->entity().activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 1);
}

}  // namespace
