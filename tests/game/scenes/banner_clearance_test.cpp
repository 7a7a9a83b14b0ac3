/*
 * Drives one HUD read-out through a hidden, a top and a bottom banner and checks that its y drops
 * by the banner's height for the top one alone. The fixture builds the canvas, hangs the read-out
 * and the clearance component under it and registers the read-out; the test then calls ad
 * operations by name and runs the scene long enough for the read-out to move.
 */
#include "game/scenes/banner_clearance.h"

#include <gtest/gtest.h>

#include "engine/platform/ads/ad_screen.h"
#include "tests/game/ads/ad_scene.h"

namespace {

// The gameplay scene's ads over a canvas with one top-centre read-out, as after "Next".
struct BannerOverTheHud : ::testing::Test {
    AdScene scene{{}, 1};
    engine::Entity& canvas = scene.rt.createEntity("Canvas");
    engine::RectTransform* timer = nullptr;
    BannerClearance* clearance = nullptr;

    void SetUp() override {
        canvas.addComponent<engine::Canvas>();
        timer = &scene.rt.createEntity("Timer", &canvas.transform()).addComponent<engine::RectTransform>();
        // The y of -38 is the base for each height the test expects: -38 - 100 = -138 under a top
        // banner.
        timer->anchoredPosition = {58, -38};
        clearance = &scene.rt.createEntity("Clearance", &canvas.transform())
                         .addComponentWith<BannerClearance>([&](BannerClearance& c) {
                             c.canvas = canvas.getComponent<engine::Canvas>();
                         });
        clearance->add(*timer);
        scene.settle();
    }
};

TEST_F(BannerOverTheHud, TopCentreReadoutsStepUnderATopBannerAndBackWhenItGoes) {
    ASSERT_TRUE(scene.ads().callOperation("HideBanner"));
    scene.run(0.5f);
    EXPECT_EQ(timer->anchoredPosition.y, -38) << "no banner, the place as authored";

    ASSERT_TRUE(scene.ads().callOperation("ShowBannerAtTopCenter"));
    scene.run(1.0f);
    // A 50-point banner on a screen 360 points tall is 100 of the canvas's 720 units.
    EXPECT_NEAR(timer->anchoredPosition.y, -138, 0.01f);
    EXPECT_EQ(timer->anchoredPosition.x, 58);

    // Asked for while the top banner is still up, so the read-out must come back without a
    // HideBanner in between.
    ASSERT_TRUE(scene.ads().callOperation("ShowBannerAtBottomCenter"));
    scene.run(1.0f);
    EXPECT_EQ(timer->anchoredPosition.y, -38) << "a banner at the bottom leaves the top as it is";
}

}  // namespace
