/*
 * Tests the ad manager across its networks: what it starts and in which order, that one instance
 * outlives scene loads, and what its show operations display, log and pay. Settings go into an
 * AdScene, which starts the manager; the tests then call it and read the simulated platform, the
 * log and the menu's coins. Simulation settings must be filled in before the scene is built,
 * because the networks load at start. Results that depend on a load or on watching a video are
 * read only after the scene has run for long enough.
 */
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/ads/ad_scene.h"

namespace {

using engine::AdInventory;
using engine::LogLevel;

// Joins each load's inventory name and unit into one string, such as "video 1234567", so a single
// comparison covers order, units and the number of loads.
std::vector<std::string> loadOrder(const engine::AdPlatform& p) {
    std::vector<std::string> out;
    for (const auto& l : p.loads())
        out.push_back(std::string(engine::AdSimulationSettings::name(l.inventory)) + " " + l.unit);
    return out;
}

// Uses the system clock, not a steady one, because it is compared with the consent timestamp,
// which is in milliseconds since the epoch.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(AdsManagerStart, StartsTheThreeNetworksOnceInOrder) {
    AdSettings s;
    s.bannerId = "banner-unit";
    s.interstitialId = "interstitial-unit";
    s.admobRewardedVideoId = "rewarded-unit";
    s.VantorGameId = "1234567";
    s.IsVantorTestAds = true;
    // Taken before the scene is built; its partner follows the first frame. The exact moment of
    // consent can't be known, so the test only requires it to lie between the two.
    const std::int64_t before = nowMs();
    AdScene scene(s);
    scene.run(AdScene::kFrame);
    const std::int64_t after = nowMs();

    // The whole list is compared, so a network started twice would fail here through its extra
    // entries.
    EXPECT_EQ(
        loadOrder(*scene.platform),
        (std::vector<std::string>{
            "splashInterstitial automatic", "splashInterstitial fullScreen", "splashInterstitial offerWall",
            "splashRewarded rewarded", "splashRewarded video", "mobileBanner banner-unit",
            "mobileInterstitial interstitial-unit", "mobileRewarded rewarded-unit", "video 1234567"}));
    const auto& consent = scene.platform->splashNetwork().consent();
    // Must stop the test on failure, as the consent is dereferenced right below.
    ASSERT_TRUE(consent);
    EXPECT_EQ(consent->type, "pas");
    EXPECT_TRUE(consent->granted);
    EXPECT_GE(consent->timestampMs, before);
    EXPECT_LE(consent->timestampMs, after);
    ASSERT_EQ(scene.platform->splashNetwork().splashes().size(), 1u);
    EXPECT_EQ(scene.platform->splashNetwork().splashes()[0].theme, engine::SplashTheme::Blaze);
    // Pins the number behind the theme, so that reordering the enum is noticed.
    EXPECT_EQ(static_cast<int>(engine::SplashTheme::Blaze), 3);
    EXPECT_TRUE(scene.platform->videoAds().testMode());
    // The banner type handed over at start is bannerSizePos (bottom centre by default).
    auto banners = scene.platform->mobileAds().liveBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->position(), engine::AdPosition::Bottom);
    EXPECT_EQ(banners[0]->size(), engine::AdSize::Banner);
}

TEST(AdsManagerStart, TestAdsReplaceTheConfiguredUnits) {
    AdSettings s;
    s.IsAdmobTestAds = true;
    // All three share one value that differs from the test units, so any unit left unreplaced
    // shows up in the list.
    s.bannerId = s.interstitialId = s.admobRewardedVideoId = "live-unit";
    AdScene scene(s);
    scene.run(AdScene::kFrame);
    std::vector<std::string> units;
    for (const auto& l : scene.platform->loads()) {
        if (l.request) units.push_back(l.unit);
    }
    EXPECT_EQ(units, (std::vector<std::string>{AdmobScript::kTestBannerId, AdmobScript::kTestInterstitialId,
                                               AdmobScript::kTestRewardedVideoId}));
}

TEST(AdsManagerStart, UnsupportedVideoServiceIsNotInitialisedAndNeverReady) {
    AdSettings s;
    s.simulation.videoSupported = false;
    AdScene scene(s);
    scene.settle();
    EXPECT_FALSE(scene.platform->videoAds().isInitialized());
    // Vantor comes first in this operation's order. As the service was not initialised it can't be
    // ready, and the choice passes to the AdMob rewarded ad.
    scene.ads().ShowVantorRewardedOrAdmobRewardedOrStartAppRewarded();
    scene.run(0.1f);
    EXPECT_EQ(scene.overlayTitle(), "Mobile-ads rewarded");
}

TEST(AdsManagerInstance, OneManagerAcrossMenuReloadsKeepsItsStateAndNetworks) {
    AdScene scene;
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    scene.settle();
    const std::size_t loadsAfterStart = scene.platform->loads().size();
    // Changed after the start, so it differs from what the scene was set up with. A fresh manager
    // taking over would bring the old value back.
    first->VantorGameId = "7654321";  // state the copies must not replace

    // The menu comes twice in a row to cover reloading the scene that is already open, besides
    // moving between two scenes.
    for (const char* next : {"Gameplay", "Main Menue", "Main Menue"}) {
        scene.rt.loadScene(next);
        // Managers are counted after a short run, which leaves time for a copy that came with the
        // loaded scene to be gone.
        scene.run(0.1f);
        EXPECT_EQ(AdsManager::Instance(), first) << next;
        EXPECT_EQ(scene.rt.findObjectsOfType<AdsManager>().size(), 1u) << next;
    }
    EXPECT_EQ(first->VantorGameId, "7654321");
    EXPECT_EQ(scene.platform->loads().size(), loadsAfterStart) << "the networks are started once";
    EXPECT_EQ(scene.platform->splashNetwork().splashes().size(), 1u);
}

TEST(AdsManagerInstance, GameplaySceneStartedDirectlyHasTheManagerFromItsBuild) {
    AdScene scene(AdSettings{}, 1);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    // It is the entity that is kept across loads, not the component on it. The menu loaded next
    // must then not end up with a second manager.
    EXPECT_TRUE(scene.rt.isKeptAcrossLoads(AdsManager::Instance()->entity()));
    scene.rt.loadScene("Main Menue");
    scene.run(0.1f);
    EXPECT_EQ(scene.rt.findObjectsOfType<AdsManager>().size(), 1u);
}

TEST(AdsManagerBanner, StartAppBannerHidesTheMobileAdsBanner) {
    AdScene scene;
    scene.settle();
    // The same banner object is checked throughout: it is hidden and shown again, not destroyed
    // and requested anew, which the single live banner at the end confirms.
    auto banner = scene.admob().bannerView;
    ASSERT_TRUE(banner->isVisible());
    scene.ads().ShowStartAppBannerAtTopCenter();
    EXPECT_FALSE(banner->isVisible());
    scene.ads().ShowBanner();
    EXPECT_TRUE(banner->isVisible());
    scene.ads().ShowStartAppBannerAtBottomCenter();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(scene.platform->mobileAds().liveBanners().size(), 1u);
}

// One outcome of a video and what must follow from it. level is the log level of the expected
// line, and coinsPaid is what is added to the starting coins.
struct VideoCase {
    const char* name;
    bool rewarded;
    engine::AdShowOutcome outcome;
    LogLevel level;
    const char* text;
    int coinsPaid;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

class VantorVideoTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VantorVideoTest, LogsTheResultAndPaysOnlyAFinishedRewardedVideo) {
    const VideoCase& c = GetParam();
    AdSettings s;
    s.VantorRewardedVideoPlacementId = "coinsVideo";
    s.simulation.fill(AdInventory::Video).outcome = c.outcome;
    AdScene scene(s);
    scene.settle();
    MainMenue* menu = MainMenue::instance();
    ASSERT_NE(menu, nullptr);
    engine::LogCapture log;
    ASSERT_TRUE(scene.ads().callOperation(c.rewarded ? "ShowVantorRewardedAd" : "ShowVantorAd"));
    // A failed video puts up no overlay, so there is nothing to inspect in that case.
    if (c.outcome != engine::AdShowOutcome::Failed) {
        ASSERT_TRUE(scene.platform->overlay());
        EXPECT_EQ(scene.platform->overlay()->paysReward, c.rewarded) << "its countdown promises what it pays";
    }
    scene.run(5.1f);

    EXPECT_TRUE(log.contains(c.level, c.text));
    // A skipped or failed video logs exactly one warning or error, a finished one none. For
    // rewardedSkipped the sum is 0 errors plus 1 warning.
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), c.level == LogLevel::Info ? 0 : 1);
    // The coins are checked in the menu and in storage, since a reward that reached only one of
    // them would be lost or show late.
    EXPECT_EQ(menu->Coins, AdScene::kStartCoins + c.coinsPaid);
    EXPECT_EQ(AdScene::storedCoins(), AdScene::kStartCoins + c.coinsPaid);
    EXPECT_EQ(scene.platform->videoAds().shownPlacements(),
              std::vector<std::string>{c.rewarded ? "coinsVideo" : "rewardedVideo"});
}

// plainFinished logs the same line about offering a reward as rewardedFinished but pays nothing:
// payment follows from the operation called, not from the log text.
INSTANTIATE_TEST_SUITE_P(
    Results, VantorVideoTest,
    ::testing::Values(VideoCase{"rewardedFinished", true, engine::AdShowOutcome::Finished, LogLevel::Info,
                                "Video completed - Offer a reward to the player", 100},
                      VideoCase{"rewardedSkipped", true, engine::AdShowOutcome::Skipped, LogLevel::Warning,
                                "Video was skipped - Do NOT reward the player", 0},
                      VideoCase{"rewardedFailed", true, engine::AdShowOutcome::Failed, LogLevel::Error,
                                "Video failed to show", 0},
                      VideoCase{"plainFinished", false, engine::AdShowOutcome::Finished, LogLevel::Info,
                                "Video completed - Offer a reward to the player", 0},
                      VideoCase{"plainSkipped", false, engine::AdShowOutcome::Skipped, LogLevel::Warning,
                                "Video was skipped - Do NOT reward the player", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsManagerStartApp, InterstitialShowsTaggedWhenLoadedAndLogsThroughSharedHandlers) {
    AdScene scene;
    scene.settle();
    engine::LogCapture log;
    scene.ads().ShowStartAppInterstitial();
    scene.ads().ShowStartAppInterstitial();  // a second object, same handlers
    // Both objects have had time to load by now, but only one can take the screen, hence the
    // single Info line.
    scene.run(0.6f);
    EXPECT_EQ(scene.overlayTitle(), "Splash-network interstitial");
    EXPECT_EQ(log.count(LogLevel::Info), 1);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Vantor::RaiseAdShown"));
    scene.platform->clickOverlay();
    scene.run(3.0f);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Vantor::RaiseAdClicked"));
    EXPECT_FALSE(log.contains(LogLevel::Info, "Vantor::RaiseAdClosed")) << "up until the player closes it";
    scene.platform->pressClose();
    scene.run(0.1f);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Vantor::RaiseAdClosed"));
    // StartAppAllAds plus two interstitial objects, the first one shown with "myTag"; the
    // second found the screen taken.
    EXPECT_EQ(scene.platform->splashNetwork().adObjectCount(), 3u);
}

TEST(AdsManagerStartApp, FailedInterstitialLoadLogsTheNetworkMessage) {
    AdSettings s;
    s.simulation.fill(AdInventory::SplashInterstitial).fill = false;
    AdScene scene(s);
    scene.settle();
    // Captured after settle, so the failure line has to come from the object requested below and
    // not from the loads at start.
    engine::LogCapture log;
    scene.ads().ShowStartAppInterstitial();
    scene.run(0.6f);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Vantor::RaiseAdLoadingFailed No fill"));
    EXPECT_EQ(scene.overlayTitle(), "");
}

TEST(AdsManagerStartApp, RewardedVideoThatNeverLoadsShowsAndPaysNothing) {
    AdSettings s;
    // Leaves the interstitial types filled, so the network counts as ready and is chosen although
    // its video can't load. The choice is not made again afterwards: the AdMob rewarded ad that
    // comes next in the order is not shown either.
    s.simulation.fill(AdInventory::SplashRewarded).fill = false;
    AdScene scene(s);
    scene.settle();
    ASSERT_TRUE(scene.ads().StartAppAllAds->isReady()) << "its interstitial types filled";
    scene.ads().ShowStartAppRewardedOrAdmobRewardedOrVantorRewarded();
    scene.run(6.0f);
    EXPECT_EQ(scene.overlayTitle(), "");
    EXPECT_EQ(MainMenue::instance()->Coins, AdScene::kStartCoins);
}

TEST(AdsManagerStartApp, RewardedVideoWatchedToTheEndPays) {
    AdScene scene;
    scene.settle();
    engine::LogCapture log;
    scene.ads().ShowStartAppRewardedVideo();
    // Covers the load of the new ad object as well as the video, so it is longer than the 5.1
    // seconds used for videos loaded beforehand.
    scene.run(6.0f);
    EXPECT_TRUE(log.contains(LogLevel::Info, "VideoCompleted"));
    EXPECT_EQ(MainMenue::instance()->Coins, AdScene::kStartCoins + 100);
    EXPECT_EQ(AdScene::storedCoins(), AdScene::kStartCoins + 100);
}

TEST(AdsManagerStartApp, BackButtonPassesToTheNetwork) {
    AdScene scene;
    scene.settle();
    scene.ads().ShowStartAppSplashAndQuite();
    EXPECT_EQ(scene.overlayTitle(), "Exit ad");
}

}  // namespace
