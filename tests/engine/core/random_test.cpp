#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr int kDraws = 100000;

// Fixed by the algorithm (xoshiro256** seeded through splitmix64), worked out independently of
// this code. If these change, every recorded run and replay changes with them.
TEST(RandomDeterminism, KnownSequencesForFixedSeeds) {
    struct Case {
        std::uint64_t seed;
        int ints[5];
        float values[3];
    };
    const Case cases[] = {{0, {60, 74, 10, 41, 73}, {0.60126305f, 0.74777412f, 0.10301996f}},
                          {42, {8, 37, 68, 92, 99}, {0.08386297f, 0.37898025f, 0.68004346f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random ints(c.seed);
        for (int expected : c.ints) EXPECT_EQ(ints.range(0, 100), expected);
        Random values(c.seed);
        for (float expected : c.values) EXPECT_EQ(values.value(), expected);
    }
}

TEST(RandomDeterminism, ReseedRestartsTheSequence) {
    Random a(7), b(99);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(a.range(-3.0f, 3.0f));
    b.reseed(7);
    for (float expected : first) EXPECT_EQ(b.range(-3.0f, 3.0f), expected);
    Random c(8);
    EXPECT_NE(c.range(-3.0f, 3.0f), first[0]);
}

TEST(RandomRange, IntExcludesItsMaximumAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 2}, {-5, 6}, {0, 7}, {10, 11}, {-2147483647 - 1, -2147483647 + 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Random rng(1234);
        std::vector<int> hits(static_cast<std::size_t>(static_cast<long long>(c.max) - c.min), 0);
        for (int i = 0; i < kDraws; ++i) {
            int v = rng.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++hits[static_cast<std::size_t>(static_cast<long long>(v) - c.min)];
        }
        for (int h : hits) EXPECT_GT(h, kDraws / static_cast<int>(hits.size()) * 9 / 10);
    }
}

TEST(RandomRange, IntWithEqualBoundsGivesThatBound) {
    Random rng(5);
    EXPECT_EQ(rng.range(3, 3), 3);
    EXPECT_EQ(rng.range(-7, -7), -7);
}

// The first bound is always the one included and the second the one left out, whichever is
// larger: reversed bounds draw from (second, first].
TEST(RandomRange, IntWithReversedBoundsDrawsEveryValueBetweenThem) {
    struct Case {
        int first, second;
    };
    const Case cases[] = {{100, -100}, {3, -4}, {1, 0}, {-5, -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.second);
        Random rng(99);
        std::vector<int> hits(static_cast<std::size_t>(c.first - c.second), 0);
        for (int i = 0; i < kDraws; ++i) {
            int v = rng.range(c.first, c.second);
            ASSERT_LE(v, c.first);
            ASSERT_GT(v, c.second);
            ++hits[static_cast<std::size_t>(v - c.second - 1)];
        }
        // 200 values get some 500 draws each: three quarters of that is far outside chance.
        for (int h : hits) EXPECT_GT(h, kDraws / static_cast<int>(hits.size()) * 3 / 4);
    }
}

TEST(RandomRange, FullIntRangeStaysInBounds) {
    Random rng(77);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        int v = rng.range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomRange, FloatStaysWithinBothEnds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0, 1}, {-1, 1}, {2.5f, 2.5f}, {5, -5}, {-1e-3f, 1e7f}, {0.1f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        Random rng(99);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < kDraws; ++i) {
            float v = rng.range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Spread over (nearly) the whole range, not bunched at one end.
        EXPECT_LE(seenLo, lo + (hi - lo) * 1e-3f);
        EXPECT_GE(seenHi, hi - (hi - lo) * 1e-3f);
    }
}

TEST(RandomRange, ValueReachesBothEnds) {
    // Each end is one chance in 2^24 per draw; a fixed seed meets both within tens of millions.
    Random rng(2024);
    bool sawZero = false, sawOne = false;
    for (int i = 0; i < 200000000 && !(sawZero && sawOne); ++i) {
        float v = rng.value();
        sawZero |= v == 0.0f;
        sawOne |= v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(RandomGeometry, PointsLieWhereTheyShould) {
    Random rng(3);
    float meanX = 0, sumSqr = 0;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 in = rng.insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        Vector2 disc = rng.insideUnitCircle();
        ASSERT_LE(disc.sqrMagnitude(), 1.0f);
        Vector3 on = rng.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-6f);
        meanX += on.x;
        sumSqr += in.sqrMagnitude();
    }
    // Uniform in the ball: E|p|^2 = 3/5. Uniform on the sphere: E[x] = 0.
    EXPECT_NEAR(sumSqr / kDraws, 0.6f, 0.01f);
    EXPECT_NEAR(meanX / kDraws, 0.0f, 0.01f);
}

}  // namespace
}  // namespace engine
