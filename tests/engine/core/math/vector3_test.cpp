/*
 * Checks the static functions of Vector3: interpolation, stepping, angles, damping and projection.
 * Most tests run a table of inputs whose answers can be worked out by hand, while the damping
 * tests feed each result into the next call as a game loop would. Where a function must land on a
 * target the comparison uses ==, and elsewhere a tolerance allows for float rounding. Zero
 * vectors, zero distances and a zero time step have cases of their own, because a plain formula
 * would divide by zero there.
 */
#include "engine/core/math/vector3.h"

#include <gtest/gtest.h>

#include "math_test_util.h"

namespace engine {
namespace {

using test::expectNear;

constexpr float kDt = 1.0f / 60.0f;

TEST(Vector3Lerp, ClampsTheFactor) {
    Vector3 a{0, 0, 0}, b{2, 4, -6};
    struct Case {
        float t;
        Vector3 expected;
    };
    // Factors 2 and -1 must give the ends themselves. The unclamped form below runs on past b:
    // from the origin, factor 2 gives twice b.
    const Case cases[] = {{0, a}, {0.5f, {1, 2, -3}}, {1, b}, {2, b}, {-1, a}};
    for (const Case& c : cases) EXPECT_EQ(Vector3::lerp(a, b, c.t), c.expected) << c.t;
    EXPECT_EQ(Vector3::lerpUnclamped(a, b, 2), Vector3(4, 8, -12));
}

TEST(Vector3MoveTowards, StepsAlongTheLineAndLandsExactly) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    // The first target is 5 away, so a step of 1 covers a fifth of (3, 4, 0). The second is about
    // 0.37 away, less than the step, and is not overshot. The third has no direction to normalise,
    // and the last is exactly one step away.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
        {{0, 0, 0}, {0.1f, 0.2f, 0.3f}, 1, {0.1f, 0.2f, 0.3f}},
        {{1, 1, 1}, {1, 1, 1}, 0.5f, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 2}, 2, {0, 0, 2}},
    };
    for (const Case& c : cases)
        expectNear(Vector3::moveTowards(c.current, c.target, c.maxDelta), c.expected, 1e-6f);

    Vector3 p{0.3f, -1.7f, 2.9f}, target{-4.1f, 3.3f, 0.7f};
    int steps = 0;
    // The cap of 1000 turns a walk that never quite arrives into a failure instead of a hang. 28
    // full steps cover 7 m, and the 29th covers the small remainder.
    while (!(p == target) && steps < 1000) {
        p = Vector3::moveTowards(p, target, 0.25f);
        ++steps;
    }
    EXPECT_EQ(p, target);
    EXPECT_EQ(steps, 29);  // 7.02 m in 0.25 m steps
}

TEST(Vector3Angle, DegreesBetweenDirections) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // Length does not matter, and a zero vector on either side gives 0 rather than NaN. The 1e-4
    // slopes guard precision: the cosine there differs from 1 by about 5e-9, less than a float
    // near 1 can hold, so a float arccosine of the dot product would read 0 or 180.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {2, 0, 0}, 0},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {0, 0, 0}, 0},
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057296f},
        {{1, 0, 0}, {-1, 1e-4f, 0}, 179.99427f},
        {{0, 0, 5}, {0, 3, -3}, 135},
    };
    // The tolerance grows with the angle, from 2e-5 degrees near 0 to about 3.6e-3 at 180.
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.degrees, 2e-5f * (1 + c.degrees)) << c.degrees;
}

TEST(Vector3SmoothDamp, MatchesTheScalarSpringAlongAnAxis) {
    Vector3 position, velocity;
    float scalar = 0, scalarVelocity = 0;
    for (int i = 0; i < 60; ++i) {
        // The velocity is both input and output: the spring keeps its state there between calls,
        // so each of the two runs needs its own variable.
        position = Vector3::smoothDamp(position, {0, 0, 10}, velocity, 0.3f, Mathf::kInfinity, kDt);
        scalar = Mathf::smoothDamp(scalar, 10, scalarVelocity, 0.3f, Mathf::kInfinity, kDt);
        ASSERT_FLOAT_EQ(position.z, scalar) << "step " << i;
    }
    // Fixed values after one second catch a change that shifts the vector and scalar versions
    // alike.
    EXPECT_NEAR(position.z, 9.9015884f, 1e-4f);
    EXPECT_NEAR(velocity.z, 0.570493f, 1e-3f);
}

TEST(Vector3SmoothDamp, CapsTheSpeedOfTheWholeVector) {
    // A cap per axis would let the diagonal run at 5 * sqrt(2) m/s.
    Vector3 position, velocity;
    // 300 frames at 5 m/s cover at most 25 m of the 141 m to the target, so the cap is in force
    // for the whole run.
    for (int i = 0; i < 300; ++i) {
        Vector3 before = position;
        position = Vector3::smoothDamp(position, {100, 100, 0}, velocity, 0.3f, 5, kDt);
        ASSERT_LE(Vector3::distance(before, position), 5 * kDt * 1.0001f) << "step " << i;
    }
    EXPECT_NEAR(position.x, position.y, 1e-4f);
}

TEST(Vector3SmoothDamp, LandsOnTheTargetInsteadOfPassingIt) {
    // At 50 m/s one frame covers about 0.8 m, but the target is 1 cm away. The velocity must be
    // cleared too, or the next call would carry on past the target.
    Vector3 velocity{0, 0, 50};
    Vector3 position = Vector3::smoothDamp({1, 2, 9.99f}, {1, 2, 10}, velocity, 0.3f, Mathf::kInfinity, kDt);
    EXPECT_EQ(position, Vector3(1, 2, 10));
    EXPECT_EQ(velocity, Vector3::zero());

    Vector3 still{4, 0, 0};
    // With a zero time step nothing may change; a velocity worked out by dividing by the step
    // would be lost here.
    EXPECT_EQ(Vector3::smoothDamp({1, 0, 0}, {3, 0, 0}, still, 0.3f, Mathf::kInfinity, 0), Vector3(1, 0, 0));
    EXPECT_EQ(still, Vector3(4, 0, 0));
}

TEST(Vector3Project, SplitsAlongAndAcrossANormal) {
    Vector3 v{3, 4, 5};
    // The normal need not have unit length: the dot product 8 over the squared length 4 gives 2,
    // and 2 times (0, 2, 0) is (0, 4, 0).
    expectNear(Vector3::project(v, {0, 2, 0}), {0, 4, 0});
    expectNear(Vector3::projectOnPlane(v, {0, 2, 0}), {3, 0, 5});
    expectNear(Vector3::project(v, {1, 1, 0}), {3.5f, 3.5f, 0});
    // A zero normal has no direction, so the part along it is zero and the part across it is all
    // of v; the two still add up to v.
    EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::projectOnPlane(v, Vector3::zero()), v);
}

}  // namespace
}  // namespace engine
