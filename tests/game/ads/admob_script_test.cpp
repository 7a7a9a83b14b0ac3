/*
 * Drives the AdMob script through a simulated ad platform and checks the requests it makes, the
 * banner it keeps and the lines it logs. A test builds an AdScene, lets it start with run or
 * settle, calls an operation, and then reads the platform's load records, its live banners, the
 * overlay title or a LogCapture. Loads finish only while the scene runs, so a check made straight
 * after a call sees the new ad still loading. Where a test compares the whole log, the capture is
 * made after settle, which keeps start-up lines out of the expected list.
 */
#include "game/ads/admob_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/ads/ad_scene.h"

namespace {

using engine::AdInventory;
using engine::AdPosition;
using engine::AdSize;
using engine::LogLevel;

// Start-up also records loads of other networks in the same list. Only entries that carry a
// request are kept, in recorded order, so callers may dereference request on each result.
std::vector<engine::AdLoadRecord> mobileLoads(const engine::AdPlatform& p) {
    std::vector<engine::AdLoadRecord> out;
    for (const auto& l : p.loads()) {
        if (l.request) out.push_back(l);
    }
    return out;
}

TEST(AdmobScript, InitializeLoadsBannerInterstitialRewardedEachWithTheSameRequest) {
    AdScene scene;
    scene.run(AdScene::kFrame);
    // The entries are compared as one vector, so their order counts and so does the repeated
    // testDevice key. A lookup by key would miss a lost second device.
    const std::vector<engine::AdRequest::Entry> expected = {
        {"testDevice", "SIMULATOR"},  {"testDevice", "0123456789ABCDEF0123456789ABCDEF"},
        {"keyword", "game"},          {"gender", "male"},
        {"birthday", "1985-01-01"},   {"childDirected", "false"},
        {"extra", "color_bg=9B30FF"},
    };
    const auto loads = mobileLoads(*scene.platform);
    // This has to stop the test on failure: the loop below indexes order by the load's number, and
    // a fourth load would read past its three entries.
    ASSERT_EQ(loads.size(), 3u);
    const std::vector<AdInventory> order = {AdInventory::MobileBanner, AdInventory::MobileInterstitial,
                                            AdInventory::MobileRewarded};
    for (std::size_t i = 0; i < loads.size(); ++i) {
        EXPECT_EQ(loads[i].inventory, order[i]);
        EXPECT_EQ(loads[i].request->entries, expected) << i;
    }
}

// One banner operation and the banner it must leave. The operation string is both the name given
// to callOperation and the test's name suffix, so it must be unique and made of letters, digits
// and underscores only.
struct BannerCase {
    const char* operation;
    AdSize size;
    AdPosition position;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.operation;
}

class BannerPositionTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerPositionTest, ReplacesTheBannerWithOneOfThatSizeAndAnchor) {
    AdScene scene;
    scene.settle();
    // Held here because the script's bannerView refers to another banner once the operation has
    // run, and the test still has to ask the old one whether it was destroyed.
    auto old = scene.admob().bannerView;
    const std::size_t loadsBefore = scene.platform->loads().size();
    // Called twice with no run in between, so the second call meets a banner that is still
    // loading. That one must be destroyed as well: two loads are added, yet one live banner
    // remains.
    ASSERT_TRUE(scene.ads().callOperation(GetParam().operation));
    ASSERT_TRUE(scene.ads().callOperation(GetParam().operation));

    EXPECT_TRUE(old->isDestroyed());
    const auto live = scene.platform->mobileAds().liveBanners();
    ASSERT_EQ(live.size(), 1u) << "two requests in a row leave one banner";
    EXPECT_EQ(live[0], scene.admob().bannerView);
    EXPECT_EQ(live[0]->size(), GetParam().size);
    EXPECT_EQ(live[0]->position(), GetParam().position);
    EXPECT_EQ(scene.platform->loads().size(), loadsBefore + 2);
    // Not yet loaded, hence hidden. The 0.6 seconds run below are enough for the load to finish.
    EXPECT_FALSE(live[0]->isVisible());
    scene.run(0.6f);
    EXPECT_TRUE(live[0]->isVisible()) << "a loaded banner shows without a show call";
}

// Two sizes times six anchors give twelve cases. The lambda names each test after its operation.
INSTANTIATE_TEST_SUITE_P(
    EveryPosition, BannerPositionTest,
    ::testing::Values(BannerCase{"ShowBannerAtTopCenter", AdSize::Banner, AdPosition::Top},
                      BannerCase{"ShowBannerAtTopRight", AdSize::Banner, AdPosition::TopRight},
                      BannerCase{"ShowBannerAtTopLeft", AdSize::Banner, AdPosition::TopLeft},
                      BannerCase{"ShowBannerAtBottomCenter", AdSize::Banner, AdPosition::Bottom},
                      BannerCase{"ShowBannerAtBottomRight", AdSize::Banner, AdPosition::BottomRight},
                      BannerCase{"ShowBannerAtBottomLeft", AdSize::Banner, AdPosition::BottomLeft},
                      BannerCase{"ShowSmartBannerAtTopCenter", AdSize::SmartBanner, AdPosition::Top},
                      BannerCase{"ShowSmartBannerAtTopRight", AdSize::SmartBanner, AdPosition::TopRight},
                      BannerCase{"ShowSmartBannerAtTopLeft", AdSize::SmartBanner, AdPosition::TopLeft},
                      BannerCase{"ShowSmartBannerAtBottomCenter", AdSize::SmartBanner, AdPosition::Bottom},
                      BannerCase{"ShowSmartBannerAtBottomRight", AdSize::SmartBanner,
                                 AdPosition::BottomRight},
                      BannerCase{"ShowSmartBannerAtBottomLeft", AdSize::SmartBanner, AdPosition::BottomLeft}),
    [](const auto& info) { return std::string(info.param.operation); });

TEST(AdmobScript, ShowInterstitialShowsThenPreloadsTheNextOne) {
    AdScene scene;
    scene.settle();
    engine::LogCapture log;
    // Keeps hold of the ad about to be shown, since the script swaps in a new one during the call.
    auto shown = scene.admob().interstitial;
    ASSERT_TRUE(scene.admob().IsInterstitialLoaded());
    scene.ads().ShowInterstitialAd();

    EXPECT_NE(scene.admob().interstitial, shown) << "a new one is requested at once";
    // Destroyed already, although its overlay is still up 0.6 seconds later: destroying the ad
    // object must not take down what is on screen.
    EXPECT_TRUE(shown->isDestroyed());
    EXPECT_EQ(scene.platform->loads().back().inventory, AdInventory::MobileInterstitial);
    // This second call falls between the request for the next ad and the end of its load, so it
    // can only log that nothing is ready.
    scene.ads().ShowInterstitialAd();
    EXPECT_TRUE(log.contains(LogLevel::Info, "Interstitial is not ready yet"));

    scene.run(0.6f);
    EXPECT_EQ(scene.overlayTitle(), "Mobile-ads interstitial") << "the shown ad is not cut short";
    EXPECT_TRUE(log.contains(LogLevel::Info, "HandleInterstitialLoaded event received"));
    EXPECT_TRUE(scene.admob().IsInterstitialLoaded());
}

TEST(AdmobScript, ShowRewardedAdLogsEveryEventInOrderAndReplacesTheAd) {
    AdScene scene;
    scene.settle();
    engine::LogCapture log;
    auto shown = scene.admob().rewardedAd;
    scene.ads().ShowAdmobRewardedVideoAd();
    EXPECT_NE(scene.admob().rewardedAd, shown);
    // The line of this second call comes first in the expected log, ahead of the opening of the ad
    // shown by the first call. Events are therefore delivered while the scene runs and not inside
    // the show call.
    scene.ads().ShowAdmobRewardedVideoAd();
    // Long enough for the video to end by itself. The replacement loads early in that time, which
    // puts its Loaded line before Rewarded and Closed.
    scene.run(5.1f);

    std::vector<std::string> lines;
    for (const auto& r : log.records()) lines.push_back(r.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Rewarded ad is not ready yet",
                                               "HandleRewardedAdOpening event received",
                                               "HandleRewardedAdLoaded event received",
                                               "HandleRewardedAdRewarded event received for 10 coins",
                                               "HandleRewardedAdClosed event received"}));
}

TEST(AdmobScript, FailedLoadsAreLoggedWithTheMessageAndStayUnloaded) {
    AdSettings s;
    for (AdInventory i :
         {AdInventory::MobileBanner, AdInventory::MobileInterstitial, AdInventory::MobileRewarded}) {
        // Set before the scene is built, because the ads are requested while it starts.
        s.simulation.fill(i).fill = false;
    }
    // Made before the scene, unlike in the other tests, since the failures are logged during
    // start-up.
    engine::LogCapture log;
    AdScene scene(s);
    scene.settle();
    EXPECT_TRUE(log.contains(LogLevel::Info, "HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(
        log.contains(LogLevel::Info, "HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(
        log.contains(LogLevel::Info, "HandleRewardedAdFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(scene.admob().IsInterstitialLoaded());
    EXPECT_FALSE(scene.admob().IsAdmobRewardedVideoLoaded());
    EXPECT_FALSE(scene.admob().bannerView->isVisible());
}

TEST(AdmobScript, BannerClicksAreLogged) {
    AdScene scene;
    scene.settle();
    engine::LogCapture log;
    scene.admob().bannerView->click();
    // The click's three events are expected after this short run; one click must produce exactly
    // these lines and no others.
    scene.run(0.1f);
    std::vector<std::string> lines;
    for (const auto& r : log.records()) lines.push_back(r.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"HandleAdOpened event received",
                                               "HandleAdLeftApplication event received",
                                               "HandleAdClosed event received"}));
}

// Showing an interstitial requests the next one at once; the shown one still lives until it is
// closed, so its own events are heard.
TEST(AdmobScript, AShownInterstitialLogsItsEventsUntilItIsClosedThoughTheNextWasRequested) {
    struct Case {
        const char* name;
        bool clicked;
        std::vector<std::string> lines;
    };
    // The two cases differ in whether the close comes before or after the next ad's load. Left
    // alone, the ad is closed after about 3.6 seconds, so Loaded precedes Closed. When clicked, it
    // is closed after 0.1 seconds, while the next ad is still loading, so Closed precedes Loaded.
    const Case cases[] = {
        {"closedAfterItsSeconds",
         false,
         {"HandleInterstitialOpened event received", "HandleInterstitialLoaded event received",
          "HandleInterstitialClosed event received"}},
        {"clickedThenClosed",
         true,
         {"HandleInterstitialOpened event received", "HandleInterstitialLeftApplication event received",
          "HandleInterstitialClosed event received", "HandleInterstitialLoaded event received"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdScene scene;
        scene.settle();
        engine::LogCapture log;
        scene.ads().ShowInterstitialAd();
        scene.run(0.1f);
        if (c.clicked) {
            // Nothing runs between the click and the close, so both sets of events come out in the
            // run below, in the order they were caused.
            scene.platform->clickOverlay();
            scene.platform->pressClose();
        }
        scene.run(3.5f);
        // It stays until the player closes it.
        if (!c.clicked) {
            EXPECT_EQ(scene.overlayTitle(), "Mobile-ads interstitial");
            scene.platform->pressClose();
            scene.run(0.1f);
        }
        std::vector<std::string> lines;
        for (const auto& r : log.records()) lines.push_back(r.text);
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
