/*
 * Follows the flash shown when the player is hurt, from the tint and texture it starts with,
 * through an alpha that falls every frame, to the removal of its entity. A second test overlaps
 * two flashes to show that they run on separate clocks.
 */
#include "framework/hud/pain_fade.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "framework/hud/screen_overlay.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(PainFade, FlashesTheTintedTextureAndRemovesItself) {
    Runtime rt;
    Entity& e = rt.createEntity("pain");
    fw::PainFade& pain = e.addComponent<fw::PainFade>();
    Handle<Entity> handle(&e);
    const Color tint{0.221f, 0, 0, 0.44f};
    pain.startFade(tint, "painTexture", 0.75f);

    const fw::ScreenOverlay& overlay = *e.getComponent<fw::ScreenOverlay>();
    EXPECT_EQ(overlay.texture, "painTexture");
    EXPECT_TRUE(overlay.enabled());
    EXPECT_FLOAT_EQ(overlay.color.a, 0.44f);
    EXPECT_FLOAT_EQ(overlay.color.r, 0.221f);

    float last = overlay.color.a;
    // 44 steps reach 0.733 s; the two after the loop reach 0.767 s, just past the end.
    for (int i = 0; i < 44; ++i) {  // to just before 0.75 s
        rt.step(kFrame);
        ASSERT_LT(overlay.color.a, last) << "frame " << i;
        last = overlay.color.a;
    }
    EXPECT_TRUE(handle);
    rt.step(kFrame);
    rt.step(kFrame);
    EXPECT_FALSE(handle);
}

TEST(PainFade, EachHitIsItsOwnFlash) {
    Runtime rt;
    Entity& first = rt.createEntity("pain");
    first.addComponent<fw::PainFade>().startFade(Color::red(), "", 0.75f);
    // Puts the flashes half a second apart, so at the final check the second is 0.3 s old and has
    // time left.
    for (int i = 0; i < 30; ++i) rt.step(kFrame);
    Entity& second = rt.createEntity("pain");
    second.addComponent<fw::PainFade>().startFade(Color::red(), "", 0.75f);
    Handle<Entity> a(&first), b(&second);
    for (int i = 0; i < 18; ++i) rt.step(kFrame);  // 0.8 s after the first hit
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

}  // namespace
