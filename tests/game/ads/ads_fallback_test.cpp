/*
 * Checks which ad a fall-back operation puts on screen for each combination of ready networks. A
 * bit mask says which networks fill: it is turned into simulation settings before the scene is
 * built, and the test applies the same mask to the operation's order to work out the expected
 * network. The operation is then called by name, and the overlay title, the log and the video
 * placements are compared with that expectation.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/ads/ad_scene.h"

namespace {

using engine::AdInventory;
using engine::LogLevel;

// What each network puts on screen when it serves, and which ones are ready in a case.
enum Network { Interstitial, AdmobRewarded, Vantor, StartApp, kNetworks };
// Both name tables are indexed by Network, so their entries must stay in the order of the
// enumerators. kNetworks comes last and serves as the count.
constexpr std::array<const char*, kNetworks> kNetworkNames = {"Interstitial", "AdmobRewarded", "Vantor",
                                                              "StartApp"};
constexpr std::array<const char*, kNetworks> kOverlayOf = {"Mobile-ads interstitial", "Mobile-ads rewarded",
                                                           "Video-ad service", "Splash-network rewarded"};

struct FallBack {
    const char* operation;
    std::vector<Network> order;   // first ready one is shown
    const char* nothingReadyLog;  // nullptr: nothing at all is logged
    const char* videoPlacement;   // placement a video-ad service video is shown on
};

// The fall-back orders of the ad manager.
const std::vector<FallBack> kFallBacks = {
    {"ShowVantorOrInterstitialAd", {Vantor, Interstitial}, "Interstitial is not ready yet", "rewardedVideo"},
    {"ShowInterstitialOrVantorAd", {Interstitial, Vantor}, nullptr, "rewardedVideo"},
    {"ShowVantorRewardedOrAdmobRewardedOrStartAppRewarded",
     {Vantor, AdmobRewarded, StartApp},
     " Rewarded Ad is not Loaded. ",
     "coinsVideo"},
    {"ShowAdmobRewardedOrVantorRewardedOrStartAppRewarded",
     {AdmobRewarded, Vantor, StartApp},
     " Rewarded Ad is not Loaded. ",
     "coinsVideo"},
    {"ShowStartAppRewardedOrAdmobRewardedOrVantorRewarded",
     {StartApp, AdmobRewarded, Vantor},
     " Rewarded Ad is not Loaded. ",
     "coinsVideo"},
};

// Bit n stands for the network with that enumerator. Mask 5 is binary 0101, so Interstitial (0)
// and Vantor (2) are ready while AdmobRewarded and StartApp are not.
bool isReady(int readyMask, Network n) {
    return (readyMask >> n) & 1;
}

AdSettings settingsWithReady(int readyMask) {
    AdSettings s;
    // Differs from the "rewardedVideo" of the first two operations, so the test can tell which
    // placement was asked for.
    s.VantorRewardedVideoPlacementId = "coinsVideo";
    auto& sim = s.simulation;
    sim.fill(AdInventory::MobileInterstitial).fill = isReady(readyMask, Interstitial);
    sim.fill(AdInventory::MobileRewarded).fill = isReady(readyMask, AdmobRewarded);
    sim.fill(AdInventory::Video).fill = isReady(readyMask, Vantor);
    // One bit drives both splash inventories. With only the rewarded one empty, the network would
    // still report itself ready from its interstitial types, and be chosen without having a video
    // to show.
    sim.fill(AdInventory::SplashInterstitial).fill = isReady(readyMask, StartApp);
    sim.fill(AdInventory::SplashRewarded).fill = isReady(readyMask, StartApp);
    return s;
}

class FallBackTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FallBackTest, ShowsTheFirstReadyNetworkInItsOrderOrReportsNothingReady) {
    const auto [readyMask, fallBackIndex] = GetParam();
    const FallBack& fallBack = kFallBacks[fallBackIndex];
    // Stays null when no network in the order is ready. With mask 6 (AdmobRewarded and Vantor),
    // the order Vantor, AdmobRewarded, StartApp picks Vantor, while StartApp, AdmobRewarded,
    // Vantor picks AdmobRewarded.
    const Network* chosen = nullptr;
    for (const Network& n : fallBack.order) {
        if (isReady(readyMask, n)) {
            chosen = &n;
            break;
        }
    }

    AdScene scene(settingsWithReady(readyMask));
    scene.settle();
    engine::LogCapture log;
    ASSERT_TRUE(scene.ads().callOperation(fallBack.operation));
    // Looked at before the scene runs, so only the call itself can have logged. The streamed
    // front() is evaluated just when the check fails, so an empty list is not read.
    if (!chosen && !fallBack.nothingReadyLog) {
        EXPECT_TRUE(log.records().empty()) << log.records().front().text;
    }
    scene.run(1.0f);  // the splash network shows once its new ad object has loaded

    if (chosen) {
        EXPECT_EQ(scene.overlayTitle(), kOverlayOf[*chosen]);
        EXPECT_FALSE(log.contains(LogLevel::Info, " Rewarded Ad is not Loaded. "));
        EXPECT_FALSE(log.contains(LogLevel::Info, "Interstitial is not ready yet"));
    } else {
        EXPECT_EQ(scene.overlayTitle(), "");
        if (fallBack.nothingReadyLog) {
            EXPECT_TRUE(log.contains(LogLevel::Info, fallBack.nothingReadyLog));
        }
    }
    const auto& placements = scene.platform->videoAds().shownPlacements();
    if (chosen && *chosen == Vantor) {
        EXPECT_EQ(placements, std::vector<std::string>{fallBack.videoPlacement});
    } else {
        EXPECT_TRUE(placements.empty()) << "only one network is asked to show";
    }
}

// Mask 5 with index 1 gives ShowInterstitialOrVantorAd_ready_Interstitial_Vantor. An empty mask
// adds no network, so it gets the ending _none.
std::string caseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    const auto [readyMask, fallBackIndex] = info.param;
    std::string name = kFallBacks[fallBackIndex].operation;
    name += "_ready";
    for (int n = 0; n < kNetworks; ++n) {
        if (isReady(readyMask, static_cast<Network>(n))) name += std::string("_") + kNetworkNames[n];
    }
    return readyMask == 0 ? name + "_none" : name;
}

// Range leaves out its end, so the masks run from 0 to 15. With five operations that makes 80
// tests, and a new row in kFallBacks is picked up by itself.
INSTANTIATE_TEST_SUITE_P(EveryCombination, FallBackTest,
                         ::testing::Combine(::testing::Range(0, 1 << kNetworks),
                                            ::testing::Range(0, static_cast<int>(kFallBacks.size()))),
                         caseName);

}  // namespace
