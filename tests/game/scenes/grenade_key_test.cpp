// The desktop's grenade key on the play screen: it throws as the HUD's grenade button does,
// and like the button it is out of reach while a panel covers the view.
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

}  // namespace
