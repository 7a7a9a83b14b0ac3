/*
 * Checks colour blending and arithmetic by exact comparison.
 */
#include "engine/core/math/color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Color, LerpClampsTheFactor) {
    Color from = Color::black(), to{1, 0.5f, 0, 0};
    struct Case {
        float t;
        Color expected;
    };
    // Black's alpha is 1 and the other end's is 0, hence 0.5 halfway; factors 3 and -2 give the
    // ends themselves.
    const Case cases[] = {{0, from}, {0.5f, {0.5f, 0.25f, 0, 0.5f}}, {1, to}, {3, to}, {-2, from}};
    for (const Case& c : cases) EXPECT_EQ(Color::lerp(from, to, c.t), c.expected) << c.t;
}

TEST(Color, ArithmeticIsUnclampedUntilAskedFor) {
    // Alpha is scaled like the rest: 1 * 1.5 - 1 leaves 0.5.
    Color bright = Color::white() * 1.5f + Color{0, 0, 0, -1};
    EXPECT_EQ(bright, Color(1.5f, 1.5f, 1.5f, 0.5f));
    EXPECT_EQ(bright.clamped(), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(Color(-0.5f, 0.25f, 2, 1).clamped(), Color(0, 0.25f, 1, 1));
    EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.25f), Color(0.5f, 0, 0, 0.25f));
    EXPECT_EQ(Color::clear().a, 0);
}

}  // namespace
}  // namespace engine
