// Every picture the two scenes ask for is one the recipes make: a misspelt name ("lock" for
// "Lock") would draw a plain rectangle that looks like any other placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/render/ui_renderer.h"
#include "game/art/picture_recipes.h"
#include "game/scenes/hud_layout.h"
#include "tests/game/gameplay_world.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

class PictureNames : public ::testing::Test {
  protected:
    PictureNames() {
        std::string error;
        const auto recipes = PictureRecipes::load(PictureRecipes::defaultFile(), error);
        EXPECT_TRUE(recipes) << error;
        if (recipes) names = recipes->names();
    }
    bool made(std::string_view name) const { return std::ranges::find(names, name) != names.end(); }
    std::vector<std::string> unknownIn(const engine::Runtime& rt) const {
        return engine::UiRenderer::unknownPictures(rt, [this](std::string_view n) { return made(n); });
    }
    std::vector<std::string> names;
};

TEST_F(PictureNames, EveryPictureOfTheMenuIsARecipe) {
    MenuFixture f;
    f.start();
    EXPECT_EQ(unknownIn(f.rt), std::vector<std::string>{});
}

// The first level and the last (which has no "Next"): the HUD, the panels and the vault.
TEST_F(PictureNames, EveryPictureOfALevelIsARecipe) {
    for (const int level : {0, 16}) {
        gametest::GameplayWorld world;
        ASSERT_TRUE(world.load(level));
        world.frames(1);
        EXPECT_EQ(unknownIn(world.rt), std::vector<std::string>{}) << "level " << level;
    }
}

// The touch controls draw the picture "Touch NAME" for each, falling back to the bare word.
TEST_F(PictureNames, EveryTouchControlHasItsIcon) {
    for (const auto& control : HudLayout::touchPlacements())
        EXPECT_TRUE(made("Touch " + control.name)) << control.name;
}

}  // namespace
