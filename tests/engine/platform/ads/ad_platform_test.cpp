/*
 * Plays the simulated ad services through whole lives of banners, interstitials, rewarded ads and
 * videos, and compares the events they raise with the expected list. Most tests adjust the
 * settings, install the platform with make, subscribe handlers, load, and then run frames past the
 * load delay or the ad's length. Handlers write to one shared list, so the order of events is
 * checked along with their number. One test uses the threaded loop to show that events still
 * arrive on the game thread.
 */
#include "engine/platform/ads/ad_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_request_builder.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A runtime with the ad stand-ins in manual mode, so every event lands on a known frame.
class AdPlatformTest : public ::testing::Test {
  protected:
    // Call this before using platform, and change the settings first, since they are handed over
    // here.
    void make(AdSimulationSettings settings, AdEventLoop::Mode mode = AdEventLoop::Mode::Manual) {
        platform = &rt.addSystem(AdPlatform::forRuntime(rt, settings, mode));
    }
    // Steps the runtime frame by frame, which moves the ad clock and delivers the events that fall
    // due.
    void run(float seconds) { rt.run(seconds, kFrame); }

    Runtime rt;
    // Belongs to rt, which holds it as a system; null until make has run.
    AdPlatform* platform = nullptr;
    std::vector<std::string> events;
};

struct LoadCase {
    const char* name;
    bool fill;
    std::vector<std::string> expected;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class BannerLoadTest : public AdPlatformTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BannerLoadTest, AnswersAfterTheDelayOnTheGameThreadAndShowsWithoutAShowCall) {
    AdSimulationSettings s = AdSimulationSettings::simulated();
    // Whether the load fills, and its delay of 0.5 s.
    s.fill(AdInventory::MobileBanner) = {GetParam().fill, 0.5f};
    make(s);
    auto banner = platform->mobileAds().createBannerView("unit", AdSize::SmartBanner, AdPosition::TopLeft);
    const auto game = std::this_thread::get_id();
    // Records the thread along with the event, so a call from elsewhere shows up as a wrong entry
    // in the list.
    banner->onAdLoaded.add(
        [&] { events.push_back(std::this_thread::get_id() == game ? "loaded" : "off thread"); });
    banner->onAdFailedToLoad.add([&](const std::string& m) { events.push_back("failed: " + m); });
    banner->loadAd(AdRequestBuilder().addKeyword("game").build());

    // Short of the 0.5 s delay. The next run brings the total to 0.55 and the answer must be
    // there.
    run(0.45f);
    EXPECT_TRUE(events.empty());
    run(0.1f);
    EXPECT_EQ(events, GetParam().expected);
    EXPECT_EQ(banner->isVisible(), GetParam().fill);
    banner->hide();
    EXPECT_FALSE(banner->isVisible());
    ASSERT_EQ(platform->loads().size(), 1u);
    EXPECT_EQ(platform->loads()[0].unit, "unit");
    EXPECT_EQ(platform->loads()[0].request->entries[0].value, "game");
}

INSTANTIATE_TEST_SUITE_P(Fill, BannerLoadTest,
                         ::testing::Values(LoadCase{"fills", true, {"loaded"}},
                                           LoadCase{"noFill", false, {"failed: No fill"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPlatformTest, DestroyedBannerHearsNothingAndLeavesNoBannerBehind) {
    make(AdSimulationSettings::simulated());
    auto banner = platform->mobileAds().createBannerView("unit", AdSize::Banner, AdPosition::Bottom);
    banner->onAdLoaded.add([&] { events.push_back("loaded"); });
    banner->loadAd({});
    // The load is still on its way here; the second that follows would have brought its answer.
    banner->destroy();
    run(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(platform->mobileAds().liveBanners().empty());
}

struct RewardedCase {
    const char* name;
    AdShowOutcome outcome;
    // Presses close one second into the ad, long before it would end.
    bool pressClose;
    std::vector<std::string> expected;
};
void PrintTo(const RewardedCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardedShowTest : public AdPlatformTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedShowTest, EndsAsTheSettingsOrThePlayerSay) {
    AdSimulationSettings s = AdSimulationSettings::simulated();
    s.fill(AdInventory::MobileRewarded).outcome = GetParam().outcome;
    make(s);
    auto ad = platform->mobileAds().createRewardedAd("unit");
    ad->onAdOpening.add([&] { events.push_back("opening"); });
    ad->onAdFailedToShow.add([&](const std::string& m) { events.push_back("failed to show: " + m); });
    ad->onUserEarnedReward.add([&](const AdReward& r) { events.push_back("earned " + r.type); });
    ad->onAdClosed.add([&] { events.push_back("closed"); });
    ad->loadAd({});
    run(0.6f);
    ASSERT_TRUE(ad->isLoaded());

    ad->show();
    run(1.0f);
    // An ad that fails to show never gets on screen, so it has no overlay to look at.
    if (GetParam().outcome != AdShowOutcome::Failed) {
        ASSERT_TRUE(platform->overlay());
        EXPECT_TRUE(platform->overlay()->countdown);
        // One second into a 5 s ad; the margin of 0.05 allows for a few frames.
        EXPECT_NEAR(platform->overlay()->secondsLeft, 4.0f, 0.05f);
    }
    if (GetParam().pressClose) platform->pressClose();
    // Longer than the 4 s left, so by now the ad has ended however the case went.
    run(5.0f);
    EXPECT_EQ(events, GetParam().expected);
    EXPECT_FALSE(platform->overlay());
    EXPECT_EQ(ad->isLoaded(), GetParam().outcome == AdShowOutcome::Failed)
        << "a shown ad is used up, a failed one not";
}

// A reward needs the ad to run to its end: closing it early gives none even where the settings say
// finished. A failed show raises neither opening nor closed.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedShowTest,
    ::testing::Values(
        RewardedCase{"finished", AdShowOutcome::Finished, false, {"opening", "earned coins", "closed"}},
        RewardedCase{"skipped", AdShowOutcome::Skipped, false, {"opening", "closed"}},
        RewardedCase{"closedEarly", AdShowOutcome::Finished, true, {"opening", "closed"}},
        RewardedCase{"failed", AdShowOutcome::Failed, false, {"failed to show: Simulated show failure"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPlatformTest, ADestroyedInterstitialOnScreenLivesAndIsHeardUntilItIsClosed) {
    make(AdSimulationSettings::simulated());
    auto ad = platform->mobileAds().createInterstitialAd("unit");
    ad->onAdOpening.add([&] { events.push_back("opening"); });
    ad->onAdClosed.add([&] { events.push_back("closed"); });
    ad->loadAd({});
    run(0.6f);
    ad->show();
    // Comes straight after show, before a frame has run, yet the ad must still open and later
    // report that it closed.
    ad->destroy();
    run(2.0f);
    ASSERT_TRUE(platform->overlay());
    EXPECT_EQ(platform->overlay()->title, "Mobile-ads interstitial");
    // Twelve seconds in all, so that no countdown running out can be what closes it.
    run(10.0f);
    ASSERT_TRUE(platform->overlay()) << "an interstitial stays until the player closes it";
    EXPECT_EQ(events, (std::vector<std::string>{"opening"}));
    platform->pressClose();
    // The close is seen after a frame, not inside the press.
    run(0.1f);
    EXPECT_FALSE(platform->overlay());
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    ad->loadAd({});
    run(1.0f);
    EXPECT_FALSE(ad->isLoaded()) << "a destroyed object loads no more";
}

TEST_F(AdPlatformTest, VideoServiceOnAnUnsupportedDeviceIsNeverInitialisedNorReady) {
    AdSimulationSettings s = AdSimulationSettings::simulated();
    s.videoSupported = false;
    make(s);
    VideoAdService& video = platform->videoAds();
    video.initialize("1234567", true);
    run(1.0f);
    EXPECT_FALSE(video.isInitialized());
    EXPECT_FALSE(video.isReady());
    std::vector<ShowResult> results;
    video.show("rewardedVideo", {[&](ShowResult r, std::uint64_t) { results.push_back(r); }});
    // Even a show that cannot start answers through the callback, here after one frame.
    run(kFrame);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(AdPlatformTest, VideoServiceRefillsAfterEachShowAndReportsTwiceWithOneIdWhenAsked) {
    AdSimulationSettings s = AdSimulationSettings::simulated();
    s.fill(AdInventory::Video).reportTwice = true;
    make(s);
    VideoAdService& video = platform->videoAds();
    video.initialize("1234567", false);
    run(0.6f);
    ASSERT_TRUE(video.isReady());
    std::vector<std::pair<ShowResult, std::uint64_t>> results;
    video.show("", {[&](ShowResult r, std::uint64_t id) { results.emplace_back(r, id); }});
    // Showing uses up the loaded video at once, before the show has ended.
    EXPECT_FALSE(video.isReady());
    run(5.1f);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].first, ShowResult::Finished);
    // Compares result and id together, so whoever pays out can tell a repeated report from a
    // second show by its id.
    EXPECT_EQ(results[0], results[1]);
    // No load is asked for: after a show the service fetches the next video by itself.
    run(0.6f);
    EXPECT_TRUE(video.isReady());
}

TEST_F(AdPlatformTest, SplashAdObjectIsReadyWhenAnyLoadFillsAndCompletesOnlyRewardedTypes) {
    AdSimulationSettings s = AdSimulationSettings::simulated();
    // The rewarded load fails while the automatic one fills, so the object must become ready in
    // spite of the failure.
    s.fill(AdInventory::SplashRewarded).fill = false;
    make(s);
    auto ad = platform->splashNetwork().createInterstitialAd();
    ad->onLoaded.add([&] { events.push_back("loaded"); });
    ad->onLoadingFailed.add([&](const std::string& m) { events.push_back("failed " + m); });
    ad->onShown.add([&] { events.push_back("shown"); });
    ad->onVideoCompleted.add([&](std::uint64_t) { events.push_back("completed"); });
    ad->onClosed.add([&] { events.push_back("closed"); });
    ad->load(SplashAdType::Rewarded);
    ad->load(SplashAdType::Automatic);
    run(0.6f);
    ASSERT_TRUE(ad->isReady());
    EXPECT_TRUE(ad->show("tag"));
    EXPECT_FALSE(ad->show("again")) << "one show per load";
    run(3.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed No fill", "loaded", "shown"})) << "up until closed";
    platform->pressClose();
    run(0.1f);
    // No completed event comes, because the load that filled was not of a rewarded type.
    EXPECT_EQ(events, (std::vector<std::string>{"failed No fill", "loaded", "shown", "closed"}));
    EXPECT_EQ(ad->lastShownTag(), "tag");
}

TEST_F(AdPlatformTest, WithNoPlatformInstalledNothingEverFills) {
    // Taken before make, so this is what callers get when no platform is installed.
    AdPlatform& quiet = AdPlatform::current();
    auto ad = quiet.mobileAds().createInterstitialAd("unit");
    ad->onAdLoaded.add([&] { events.push_back("loaded"); });
    ad->loadAd({});
    // No runtime steps this platform, so its clock is moved by hand, far past a usual load delay.
    quiet.advance(10.0f);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(events.empty());

    make(AdSimulationSettings::simulated());
    EXPECT_EQ(&AdPlatform::current(), platform);
}

TEST_F(AdPlatformTest, ThreadedEventsReachTheGameThreadThroughItsQueue) {
    AdSimulationSettings s = AdSimulationSettings::simulated();
    s.fill(AdInventory::MobileInterstitial).loadDelaySeconds = 0;
    make(s, AdEventLoop::Mode::Threaded);
    auto ad = platform->mobileAds().createInterstitialAd("unit");
    std::thread::id handledOn;
    ad->onAdLoaded.add([&] { handledOn = std::this_thread::get_id(); });
    ad->loadAd({});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends as soon as the ad is loaded. The deadline keeps a lost event from hanging the test; it
    // then fails on the check below.
    while (!ad->isLoaded() && std::chrono::steady_clock::now() < deadline) {
        // Stepping is what hands over the event: it comes from the loop's thread and waits in the
        // runtime's queue for a frame.
        rt.step(kFrame);
        std::this_thread::yield();
    }
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

}  // namespace
