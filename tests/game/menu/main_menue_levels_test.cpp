// The level selection, the play step and the loading screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/ads/admob_script.h"
#include "test_names.h"
#include "tests/game/menu/menu_fixture.h"

using engine::Prefs;

namespace {

// The level indexes whose lock cover is shown.
std::vector<int> locked(MainMenue& m) {
    std::vector<int> out;
    for (size_t i = 0; i < m.LevelLocks.size(); ++i) {
        if (m.LevelLocks[i]->activeSelf()) out.push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

struct LockCase {
    int completes;
    std::vector<int> lockedAfterStart;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << "LevelCompletes " << c.completes;
}

class LockPassTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockPassTest, OpensEveryLevelUpToTheCompletedCountAndAllOfThemAbove14) {
    const LockCase& c = GetParam();
    MenuFixture f;
    Prefs::setInt("LevelCompletes", c.completes);
    MainMenue& m = f.start();
    ASSERT_EQ(m.LevelLocks.size(), 17u);
    EXPECT_EQ(locked(m), c.lockedAfterStart) << c.completes;
}

INSTANTIATE_TEST_SUITE_P(Completes, LockPassTest,
                         ::testing::Values(LockCase{0, range(1, 17)}, LockCase{1, range(2, 17)},
                                           LockCase{14, range(15, 17)}, LockCase{15, {}}, LockCase{17, {}},
                                           LockCase{40, {}}),
                         testnames::PrintedName());

TEST(LevelLocks, ReapplyingTheRuleAt15ShowsTheLastLockUntilTheNextFrameOpensItAgain) {
    MenuFixture f;
    Prefs::setInt("LevelCompletes", 15);
    MainMenue& m = f.start();
    m.OnLevelUnLock();
    EXPECT_EQ(locked(m), std::vector<int>{16});
    f.step();
    EXPECT_TRUE(locked(m).empty());
    Prefs::setInt("LevelCompletes", 2);
    m.OnLevelUnLock();
    EXPECT_EQ(locked(m), range(3, 17));
}

TEST(LevelChoice, AnOpenLevelIsSavedAndShowsPlayALockedOneHidesPlayAndKeepsTheChoice) {
    MenuFixture f;
    Prefs::setInt("LevelCompletes", 5);
    MainMenue& m = f.start();
    f.showOnly({&MainMenue::LevelManagerPanel});
    int clicks = f.clicksDuring([&] { ASSERT_TRUE(f.press("LevelManagerPanel/Level 4 Button")); });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 3);
    EXPECT_TRUE(m.PlayButton->activeSelf());
    clicks = f.clicksDuring([&] { ASSERT_TRUE(f.press("LevelManagerPanel/Level 10 Button/Level Lock 10")); });
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(m.PlayButton->activeSelf());
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 3);
}

TEST(LevelChoice, ALevelTheGameplaySceneDoesNotHoldIsRefused) {
    MenuFixture f;
    MainMenue& m = f.start();
    Prefs::setInt("SelectLevel", 2);
    engine::LogCapture log;
    for (int level : {-1, 17, 1000}) m.LevelsFunc(level);
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 2);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 3);
}

// Records what the loading screen shows at the end of each frame, as it would be drawn.
class LoadingProbe : public engine::System {
  public:
    void onRender(engine::Runtime&) override {
        if (MainMenue* m = MainMenue::instance(); m && m->LoadingText) {
            texts.push_back(m->LoadingText->text);
            bars.push_back(m->Sliderbar->value());
        }
    }
    std::vector<std::string> texts;
    std::vector<float> bars;
};

TEST(LevelLoading, TheScreenFollowsTheLoadToHundredPercentAndTheGameplaySceneTakesOver) {
    MenuFixture f;
    auto& probe = f.rt.addSystem(std::make_unique<LoadingProbe>());
    f.heldAt = 0.5f;  // the engine reports 0.45 while the preparation waits here
    f.holdLoad = true;
    MainMenue& m = f.start();
    f.showOnly({&MainMenue::LevelManagerPanel});
    f.rt.setTimeScale(0);
    EXPECT_EQ(f.clicksDuring([&] { ASSERT_TRUE(f.press("LevelManagerPanel/Play Button")); }), 1);
    EXPECT_EQ(f.shownPanels(), std::set<std::string>{"LoadingPanel"});
    EXPECT_EQ(f.rt.time().timeScale, 1.0f);

    f.step(2);  // one frame's wait, then the load starts and is polled
    ASSERT_FALSE(probe.texts.empty());
    EXPECT_EQ(probe.texts.front(), "0 %");
    // The preparation reports from its own thread: poll frames until it has.
    for (int i = 0; i < 2000 && probe.texts.back() == "0 %"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        f.step();
    }
    EXPECT_EQ(probe.texts.back(), "50 %");
    EXPECT_FLOAT_EQ(probe.bars.back(), 0.5f);
    EXPECT_EQ(f.rt.activeSceneIndex(), 0);

    probe.texts.clear();
    f.holdLoad = false;
    // Let the preparation finish between frames, as a load that ends while a frame is drawn does:
    // the load is ready once it reports 0.9, which comes after its preparation has returned.
    ASSERT_TRUE(m.loading);
    while (m.loading->progress() < 0.9f) std::this_thread::yield();
    f.step();
    ASSERT_EQ(f.rt.activeSceneName(), "Gameplay Stand-in");
    ASSERT_FALSE(probe.texts.empty());
    EXPECT_EQ(probe.texts.back(), "100 %");
    EXPECT_FLOAT_EQ(probe.bars.back(), 1.0f);
    EXPECT_EQ(MainMenue::instance(), nullptr);
}

TEST(LevelLoading, PlayRaisesASensitivityOfExactlyZeroToFourAndKeepsAnyOther) {
    for (const auto& [set, expected] :
         {std::pair{0.0f, 4.0f}, std::pair{0.3f, 0.3f}, std::pair{7.0f, 7.0f}}) {
        MenuFixture f;
        f.holdLoad = true;
        MainMenue& m = f.start();
        // Set with the settings slider during this visit: the start's raise to 1 is past.
        Prefs::setFloat("GameSensitivityFinal", set);
        m.PlayFunc("LevelManagerPanelPlay");
        EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), expected) << set;
    }
}

TEST(LevelLoading, PlayAsksForAnInterstitialAndHidesTheBanner) {
    MenuFixture f;
    f.holdLoad = true;
    MainMenue& m = f.start();
    f.step(150);  // past the splash screen and the first loads
    AdmobScript::Instance().ShowBannerAtBottomCenter();
    f.step(60);
    ASSERT_TRUE(AdmobScript::Instance().bannerView && AdmobScript::Instance().bannerView->isVisible());
    m.PlayFunc("LevelManagerPanelPlay");
    f.step(2);
    ASSERT_TRUE(f.ads->overlay().has_value());
    EXPECT_EQ(f.ads->overlay()->title, "Mobile-ads interstitial");
    EXPECT_FALSE(AdmobScript::Instance().bannerView->isVisible());
}

}  // namespace
