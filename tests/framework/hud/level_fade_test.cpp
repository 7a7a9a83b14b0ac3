/*
 * Drives a level fade frame by frame in a small runtime and compares its coverage, and the alpha
 * of the overlay it draws with, against a table of times. Each case also pins down when the fade's
 * entity removes itself, seen through a handle that turns false once the entity is gone. Two
 * further tests start a fade by message and leave one unstarted.
 */
#include "framework/hud/level_fade.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "framework/hud/screen_overlay.h"

using namespace engine;
using fw::FadeMode;
using fw::LevelFade;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Sample {
    float at;        // seconds after the fade started
    float coverage;  // expected share of the screen covered
};

struct FadeCase {
    const char* name;
    FadeMode mode;
    float length;
    float timeScale;
    std::vector<Sample> samples;
    float removedBy;  // the fade object is gone at this time, and not one frame before
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFadeTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(LevelFadeTest, CoversHoldsAndClearsOverTheTimesAsked) {
    const FadeCase& c = GetParam();
    Runtime rt;
    rt.setTimeScale(c.timeScale);
    Entity& e = rt.createEntity("fade");
    LevelFade& fade = e.addComponent<LevelFade>();
    Handle<Entity> handle(&e);
    // The test adds just the fade, so the overlay has to arrive along with it.
    fw::ScreenOverlay* overlay = e.getComponent<fw::ScreenOverlay>();
    ASSERT_NE(overlay, nullptr);
    fade.startFade(Color::black(), c.length, c.mode);

    float elapsed = 0;
    for (const Sample& s : c.samples) {
        // Half a frame of slack absorbs rounding in the summed steps: a sample at 0.5 s is read
        // after 30 steps, one at 0 s before any.
        while (elapsed + kFrame / 2 < s.at) {
            rt.step(kFrame);
            elapsed += kFrame;
        }
        // Must stop the test here, because `fade` and `overlay` point into the entity and cannot
        // be read once it is gone.
        ASSERT_TRUE(handle) << "gone before " << s.at;
        EXPECT_NEAR(fade.coverage(), s.coverage, 0.01f) << "at " << s.at;
        EXPECT_NEAR(overlay->color.a, s.coverage, 0.01f) << "at " << s.at;
        EXPECT_TRUE(overlay->enabled());
    }
    // Halts a frame short of the removal time: for 2 s that is 119 steps in all, and the two steps
    // below carry it to 121.
    while (elapsed + kFrame / 2 < c.removedBy - kFrame) {
        rt.step(kFrame);
        elapsed += kFrame;
    }
    EXPECT_TRUE(handle) << "removed early, by " << elapsed;
    rt.step(kFrame);
    rt.step(kFrame);
    EXPECT_FALSE(handle) << "still there at " << elapsed + 2 * kFrame;
}

// Coverage is linear, so 0.5 s into a 2 s fade in leaves 1 - 0.5 / 2 = 0.75. A fade in ends with
// its length; a fade out stays black for one second more, so lengths 2 and 1 give removal at 3 and
// 2.
INSTANTIATE_TEST_SUITE_P(
    Fades, LevelFadeTest,
    ::testing::Values(
        FadeCase{"LevelStartFromBlack",
                 FadeMode::fadeIn,
                 2,
                 1,
                 {{0, 1}, {0.5f, 0.75f}, {1, 0.5f}, {1.9f, 0.05f}},
                 2},
        FadeCase{
            "RestartToBlackThenHold", FadeMode::fadeOut, 2, 1, {{0, 0}, {1, 0.5f}, {2, 1}, {2.9f, 1}}, 3},
        FadeCase{"DeathToBlackInOneSecond", FadeMode::fadeOut, 1, 1, {{0.5f, 0.5f}, {1, 1}, {1.9f, 1}}, 2},
        // The pause menu stops game time; the fade behind it still runs to its end.
        FadeCase{"RunsWhilePaused", FadeMode::fadeIn, 2, 0, {{1, 0.5f}}, 2},
        FadeCase{"InBulletTime", FadeMode::fadeOut, 2, 0.35f, {{1, 0.5f}, {2.5f, 1}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFadeByName, FadeOutFromAMessageTurnsTheScreenBlack) {
    Runtime rt;
    Entity& e = rt.createEntity("fade");
    LevelFade& fade = e.addComponent<LevelFade>();
    EXPECT_TRUE(e.sendMessage("FadeOut", 1.0f));
    // One frame past the 1 s length, yet inside the second of black, so the entity still exists
    // when it is read below.
    for (int i = 0; i < 61; ++i) rt.step(kFrame);
    EXPECT_FLOAT_EQ(fade.coverage(), 1);
    EXPECT_EQ(e.getComponent<fw::ScreenOverlay>()->color, Color::black());
}

TEST(LevelFadeByName, AnUnstartedFadeCoversNothingAndStays) {
    Runtime rt;
    Entity& e = rt.createEntity("fade");
    LevelFade& fade = e.addComponent<LevelFade>();
    Handle<Entity> handle(&e);
    for (int i = 0; i < 300; ++i) rt.step(kFrame);
    EXPECT_TRUE(handle);
    EXPECT_FLOAT_EQ(fade.coverage(), 0);
    EXPECT_FALSE(e.getComponent<fw::ScreenOverlay>()->enabled());
}

}  // namespace
