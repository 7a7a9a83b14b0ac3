/*
 * Checks that a finished rewarded ad pays 100 coins exactly once, both into the menu's count and
 * into the stored one. Some tests report completions directly on the ad object, others show an ad
 * through the manager and let it run its course. In both cases the payment is looked for after
 * frames have been stepped, since reports may come from another thread. The completion id is what
 * tells a repeat from a new reward, and the amount in the report has no say in the sum.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "game/ads/ad_reward_payment.h"
#include "tests/game/ads/ad_scene.h"

namespace {

using engine::AdInventory;

// Takes a new completion id on every call, so two rewards of the same amount still count as two
// completions.
engine::AdReward reward(double amount) {
    return {"coins", amount, engine::AdPlatform::newCompletionId()};
}

TEST(AdReward, PaysExactly100IntoTheMenuAndTheStoreAtOnceWhateverTheAmount) {
    AdScene scene;
    scene.settle();
    MainMenue* menu = MainMenue::instance();
    ASSERT_NE(menu, nullptr);
    int expected = AdScene::kStartCoins;
    // Zero and negative amounts are included because each report must add the same 100: from 500
    // the total climbs to 1000 over the five.
    for (double amount : {0.0, 1.0, 2.5, 1000.0, -5.0}) {
        scene.admob().rewardedAd->reportEarnedReward(reward(amount));
        scene.rt.step(AdScene::kFrame);
        expected += 100;
        EXPECT_EQ(menu->Coins, expected) << amount;
        EXPECT_EQ(AdScene::storedCoins(), expected) << amount;
    }
}

TEST(AdReward, TheSameCompletionReportedAgainPaysOnce) {
    AdScene scene;
    scene.settle();
    // One reward object is kept and reused so that all reports carry the same id. Two come before
    // any frame and one after the first was paid, which covers a repeat still waiting and a repeat
    // of a settled one.
    const engine::AdReward r = reward(10);
    scene.admob().rewardedAd->reportEarnedReward(r);
    scene.admob().rewardedAd->reportEarnedReward(r);
    scene.run(0.1f);
    scene.admob().rewardedAd->reportEarnedReward(r);
    scene.run(0.1f);
    EXPECT_EQ(MainMenue::instance()->Coins, AdScene::kStartCoins + 100);
    EXPECT_EQ(AdScene::storedCoins(), AdScene::kStartCoins + 100);
}

// A completion is paid by its id; a report that carries none cannot be told from another, so it
// is refused out loud rather than paid once and then dropped silently.
TEST(AdReward, AReportWithoutACompletionIdIsRefusedWithAnErrorEveryTime) {
    AdScene scene;
    scene.settle();
    struct Report {
        std::uint64_t id;
        int paidAfter;  // coins above the start once this report is handled
        bool refused;
    };
    const std::uint64_t fresh = engine::AdPlatform::newCompletionId();
    // The reports share one scene and the totals run on: two without an id pay nothing, the fresh
    // id pays 100, its repeat adds nothing and logs no refusal, and a last one without an id is
    // refused again.
    const Report reports[] = {{0, 0, true}, {0, 0, true}, {fresh, 100, false}, {fresh, 100, false}, {0, 100, true}};
    for (const Report& r : reports) {
        SCOPED_TRACE(r.id);
        // Opened anew for each report, so an earlier refusal cannot satisfy this check.
        engine::LogCapture log;
        scene.admob().rewardedAd->reportEarnedReward({"coins", 10, r.id});
        scene.rt.step(AdScene::kFrame);
        EXPECT_EQ(AdScene::storedCoins(), AdScene::kStartCoins + r.paidAfter);
        EXPECT_EQ(MainMenue::instance()->Coins, AdScene::kStartCoins + r.paidAfter);
        EXPECT_EQ(log.containsFragment(engine::LogLevel::Error, "no completion id"), r.refused);
    }
}

// The operation has to show an ad from the same stock, or the doubled report would not be
// exercised.
struct TwiceCase {
    const char* name;
    AdInventory stock;
    const char* operation;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const TwiceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportedTwiceTest : public ::testing::TestWithParam<TwiceCase> {};

TEST_P(ReportedTwiceTest, ANetworkThatReportsEveryCompletionTwicePaysOncePerView) {
    AdSettings s;
    s.simulation.fill(GetParam().stock).reportTwice = true;
    AdScene scene(s);
    scene.settle();
    ASSERT_TRUE(scene.ads().callOperation(GetParam().operation));
    // Long enough for the ad to play out and for both of its reports to be handled.
    scene.run(6.0f);
    EXPECT_EQ(MainMenue::instance()->Coins, AdScene::kStartCoins + 100);
    EXPECT_EQ(AdScene::storedCoins(), AdScene::kStartCoins + 100);
}

INSTANTIATE_TEST_SUITE_P(
    EveryNetwork, ReportedTwiceTest,
    ::testing::Values(TwiceCase{"mobileAds", AdInventory::MobileRewarded, "ShowAdmobRewardedVideoAd"},
                      TwiceCase{"videoService", AdInventory::Video, "ShowVantorRewardedAd"},
                      TwiceCase{"splashNetwork", AdInventory::SplashRewarded, "ShowStartAppRewardedVideo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdReward, WithNoMenuTheCoinsGoStraightIntoTheStore) {
    // Scene 1 is the gameplay scene, which creates the ad manager but no menu.
    AdScene scene(AdSettings{}, 1);
    scene.settle();
    ASSERT_EQ(MainMenue::instance(), nullptr);
    scene.ads().ShowVantorRewardedAd();
    scene.run(5.1f);
    EXPECT_EQ(AdScene::storedCoins(), AdScene::kStartCoins + 100);
}

TEST(AdReward, AVideoFinishingAfterTheMenuIsGoneStillPays) {
    AdScene scene;
    scene.settle();
    scene.ads().ShowAdmobRewardedOrVantorRewardedOrStartAppRewarded();
    // The scene changes while the ad is still showing, so the menu present at the start is gone
    // when the reward arrives.
    scene.rt.loadScene("Gameplay");
    scene.run(5.1f);
    EXPECT_EQ(MainMenue::instance(), nullptr);
    EXPECT_EQ(AdScene::storedCoins(), AdScene::kStartCoins + 100);
}

// Completions arrive from eight network threads at once while the game thread runs frames.
TEST(AdReward, CompletionsFromManyThreadsAreEachPaidOnceOnTheGameThread) {
    constexpr int kThreads = 8;
    constexpr int kEach = 1000;
    AdScene scene;
    scene.settle();
    MainMenue* menu = MainMenue::instance();
    auto ad = scene.admob().rewardedAd;

    std::atomic<int> running{kThreads};
    std::vector<std::thread> network;
    for (int t = 0; t < kThreads; ++t) {
        // The threads hold references to the ad and the counter, so both must outlive the joins
        // below.
        network.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) ad->reportEarnedReward(reward(i));
            // Counted down only after the thread's last report, so zero means that everything has
            // been handed in.
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0) scene.rt.step(AdScene::kFrame);
    for (auto& th : network) th.join();
    // The last reports may have come in after the loop's final frame had done its work; this one
    // pays them.
    scene.rt.step(AdScene::kFrame);

    // 500 + 8 * 1000 * 100 = 800500. A lost or doubled report would be off by a multiple of 100.
    const int expected = AdScene::kStartCoins + kThreads * kEach * 100;
    EXPECT_EQ(menu->Coins, expected);
    EXPECT_EQ(AdScene::storedCoins(), expected);
}

}  // namespace
