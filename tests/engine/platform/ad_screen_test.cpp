/*
 * Checks the drawing-side geometry of simulated ads: when an overlay gets a close button, what its
 * countdown says, and where banners land on a given screen. The overlay tests pass a hand-built
 * state straight to AdScreen's static functions. The banner tests go through an AdPlatform in
 * manual mode instead: a view is created and loaded, the clock is advanced, and then AdScreen
 * turns the live views into pixel rectangles. Skipping the advance would leave the load unfinished
 * when the rectangles are read.
 */
#include "engine/platform/ads/ad_screen.h"

#include <gtest/gtest.h>

#include "engine/platform/ads/ad_platform.h"

namespace {

using engine::AdOverlay;
using engine::AdScreen;

// An interstitial offers its close button a few seconds in; a rewarded video never does while
// it plays, however long it has run.
TEST(AdScreen, OffersTheCloseButtonOfAnInterstitialAfterAFewSecondsAndOfARewardedVideoNever) {
    // What counts is the time already run, seconds minus left: 5 - 2.5 = 2.5 is too early, 5 - 1.9
    // = 3.1 is late enough. A two-second ad never runs that long, so it gets its button once
    // nothing is left.
    const struct {
        bool rewarded;
        float seconds, left;
        bool close;
    } cases[] = {
        {false, 5, 5, false}, {false, 5, 2.5f, false}, {false, 5, 1.9f, true}, {false, 2, 0.5f, false},
        {false, 2, 0, true},  {true, 5, 5, false},     {true, 5, 0.1f, false},  {true, 30, 1, false},
    };
    for (const auto& c : cases) {
        // The overlay takes the time left before the full length, the reverse of the table's
        // columns.
        const AdOverlay ad{"ad", c.rewarded, c.left, c.seconds};
        EXPECT_EQ(AdScreen::layout(ad, {1280, 720}).close.has_value(), c.close)
            << c.rewarded << " " << c.seconds << " " << c.left;
    }
    // Part seconds round up, so 3.2 reads as 4.
    EXPECT_EQ(AdScreen::countdownText({"ad", true, 3.2f, 5}), "Reward in 4 s");
    AdOverlay plain{"ad", true, 3.2f, 5};
    plain.paysReward = false;
    EXPECT_EQ(AdScreen::countdownText(plain), "Ends in 4 s") << "a video that pays nothing";
}

TEST(AdScreen, CoversTheWholeScreenAndKeepsItsCloseButtonOnIt) {
    for (engine::Vector2 size : {engine::Vector2{1024, 768}, {2340, 1080}}) {
        const AdScreen::Layout l = AdScreen::layout({"ad", false, 0, 5}, size);
        EXPECT_TRUE(l.backdrop == (engine::Rect{0, 0, size.x, size.y}));
        // Stops the test here if there is no button, as the lines below dereference it.
        ASSERT_TRUE(l.close);
        EXPECT_GE(l.close->x, 0);
        EXPECT_LE(l.close->xMax(), size.x);
        EXPECT_GE(l.close->height, size.y * 0.07f) << "big enough for a thumb";
    }
}

// The banners stand where and as large as a phone shows them: 320 x 50 points, or the full
// width at a smart size, at their anchor.
TEST(AdScreen, PlacesEachBannerAtItsAnchorAndSize) {
    // Manual mode moves only on advance(), and the last argument runs posted callbacks at once on
    // this thread, so results do not depend on timing.
    engine::AdPlatform ads(engine::AdSimulationSettings::simulated(), engine::AdEventLoop::Mode::Manual,
                           [](std::function<void()> e) { e(); });
    // A 320 x 50 banner is thus 640 x 100 pixels: centred at x = (1440 - 640) / 2 = 400, or at the
    // bottom right from 1440 - 640 = 800 and 720 - 100 = 620.
    const engine::Vector2 screen{1440, 720};  // two pixels a point
    const struct {
        engine::AdSize size;
        engine::AdPosition position;
        engine::Rect at;
    } cases[] = {
        {engine::AdSize::Banner, engine::AdPosition::Top, {400, 0, 640, 100}},
        {engine::AdSize::Banner, engine::AdPosition::BottomRight, {800, 620, 640, 100}},
        {engine::AdSize::SmartBanner, engine::AdPosition::Bottom, {0, 656, 1440, 64}},
    };
    for (const auto& c : cases) {
        auto banner = ads.mobileAds().createBannerView("unit", c.size, c.position);
        banner->loadAd({});
        ads.advance(1);
        const auto shown = AdScreen::banners(ads, screen);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0] == c.at) << shown[0].x << ", " << shown[0].y << " " << shown[0].width << " x "
                                      << shown[0].height;
        // Without this the next case would find two banners and fail the size check.
        banner->destroy();
    }
    EXPECT_TRUE(AdScreen::banners(ads, screen).empty());
}

// What asks every frame visits the banners in place: the same rectangles as the list, in its
// order, a hidden banner left out and a destroyed one gone.
TEST(AdScreen, VisitingTheBannersMeetsWhatTheListHolds) {
    engine::AdPlatform ads(engine::AdSimulationSettings::simulated(), engine::AdEventLoop::Mode::Manual,
                           [](std::function<void()> e) { e(); });
    const engine::Vector2 screen{1440, 720};
    auto top = ads.mobileAds().createBannerView("top", engine::AdSize::Banner, engine::AdPosition::Top);
    auto hidden = ads.mobileAds().createBannerView("hidden", engine::AdSize::Banner, engine::AdPosition::TopLeft);
    auto bottom = ads.mobileAds().createBannerView("bottom", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    for (auto* b : {&top, &hidden, &bottom}) (*b)->loadAd({});
    ads.advance(1);
    // Hidden only after loading, so it is the hiding that keeps it out of the list.
    hidden->hide();
    EXPECT_FALSE(AdScreen::bannerRect(*hidden, screen).has_value());

    std::vector<engine::Rect> visited;
    AdScreen::forEachBanner(ads, screen, [&](const engine::Rect& r) { visited.push_back(r); });
    const auto listed = AdScreen::banners(ads, screen);
    // Both sizes are settled before the loop indexes the two lists side by side.
    ASSERT_EQ(visited.size(), 2u);
    ASSERT_EQ(listed.size(), 2u);
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_TRUE(visited[i] == listed[i]) << i;
    EXPECT_EQ(visited[0].y, 0) << "the top banner first, as made";

    top->destroy();
    int live = 0;
    ads.mobileAds().forEachLiveBanner([&](const engine::BannerView&) { ++live; });
    EXPECT_EQ(live, 2) << "the hidden banner still lives; the destroyed one is gone";
    EXPECT_EQ(ads.mobileAds().liveBanners().size(), 2u);
}

}  // namespace
