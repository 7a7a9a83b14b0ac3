// "Free Coins" in the menu, as a player meets it: the rewarded video plays over the menu with
// its countdown, closing it early with the back key pays nothing, and watching one to the end
// pays 100 coins exactly once.
#include <gtest/gtest.h>

#include "engine/platform/ads/ad_screen.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

constexpr engine::Vector2 kScreen{1280, 720};

void pressFreeCoins(MenuFixture& f) {
    engine::Entity* b = f.rt.find("Menu Canvas/MainPanel/Free Coins Button");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->getComponent<engine::Button>()->press());
    f.step(2);
}

TEST(FreeCoinsScenario, ClosingTheVideoEarlyPaysNothingAndWatchingToTheEndPays100Once) {
    MenuFixture f;
    MainMenue& menu = f.start();
    engine::AdScreen screen(*f.ads, kScreen);
    f.step(180);  // the start's splash is over, the videos have loaded
    ASSERT_FALSE(screen.covering());
    const int before = menu.Coins;

    pressFreeCoins(f);
    ASSERT_TRUE(screen.covering()) << "the video plays over the menu";
    const auto playing = f.ads->overlay();
    EXPECT_TRUE(playing->countdown);
    f.step(120);
    EXPECT_FALSE(engine::AdScreen::layout(*f.ads->overlay(), kScreen).close) << "no close while it plays";
    EXPECT_TRUE(screen.tap({640, 360})) << "a tap lands on the ad, not on the menu";
    EXPECT_TRUE(screen.back()) << "the back key closes it early";
    f.step(2);
    EXPECT_FALSE(screen.covering());
    f.step(120);
    EXPECT_EQ(menu.Coins, before) << "closed early: nothing paid";

    pressFreeCoins(f);
    ASSERT_TRUE(screen.covering());
    for (int frame = 0; frame < 900 && screen.covering(); ++frame) f.step();
    ASSERT_FALSE(screen.covering()) << "the video ends by itself";
    f.step(5);
    EXPECT_EQ(menu.Coins, before + 100);
    f.step(600);
    EXPECT_EQ(menu.Coins, before + 100) << "paid once";
    EXPECT_EQ(engine::Prefs::getInt("PlayerCoins"), before + 100);
}

}  // namespace
