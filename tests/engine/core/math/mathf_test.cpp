/*
 * Pins down the scalar math helpers: damped motion, fixed-size steps, rounding, wrapping,
 * interpolation and comparison. Tables of cases are run through one function at a time. The
 * damping tests feed each returned position, and the velocity the call updates in place, into the
 * next call, so an error in one step carries into the later ones. Comparison is exact where a
 * result must land on a value, and tolerant where rounding builds up.
 */
#include "engine/core/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Reference values come from the spring formula evaluated step by step in single precision.
struct DampCase {
    // The position and velocity here are the expected ones after the given number of steps,
    // starting at rest from 0.
    const char* name;
    float target;
    float smoothTime;
    float maxSpeed;
    int steps;
    float position;
    float velocity;
};

// With a cap of 5 the value covers 4.50 in one second, under the 5 the cap allows, while the
// uncapped spring is already at 9.90.
const DampCase kDampCases[] = {
    {"first step", 10, 0.3f, Mathf::kInfinity, 1, 0.0559206f, 6.629387f},
    {"second step", 10, 0.3f, Mathf::kInfinity, 2, 0.2104130f, 11.866168f},
    {"third step", 10, 0.3f, Mathf::kInfinity, 3, 0.4421539f, 15.929747f},
    {"ten steps", 10, 0.3f, Mathf::kInfinity, 10, 3.0404344f, 24.419529f},
    {"half a second", 10, 0.3f, Mathf::kInfinity, 30, 8.4474850f, 7.961611f},
    {"one second", 10, 0.3f, Mathf::kInfinity, 60, 9.9015884f, 0.570493f},
    {"speed capped, first step", 10, 0.3f, 5, 1, 0.0083880f, 0.994408f},
    {"speed capped, ten steps", 10, 0.3f, 5, 10, 0.4905357f, 4.369546f},
    {"speed capped, one second", 10, 0.3f, 5, 60, 4.5009680f, 4.863253f},
};

TEST(MathfSmoothDamp, FollowsTheSpringStepByStep) {
    for (const DampCase& c : kDampCases) {
        SCOPED_TRACE(c.name);
        // Velocity is state the caller owns: it must outlive the loop body, or each step would
        // start from rest.
        float position = 0, velocity = 0;
        for (int i = 0; i < c.steps; ++i)
            position = Mathf::smoothDamp(position, c.target, velocity, c.smoothTime, c.maxSpeed, kDt);
        EXPECT_NEAR(position, c.position, 1e-4f);
        EXPECT_NEAR(velocity, c.velocity, 1e-3f);
    }
}

TEST(MathfSmoothDamp, SpeedCapHoldsOverALongApproach) {
    float position = 0, velocity = 0;
    // 600 steps are 10 seconds, in which a speed of 5 covers at most 50 of the 100, so the target
    // stays out of reach throughout.
    for (int i = 0; i < 600; ++i) {
        float before = position;
        position = Mathf::smoothDamp(position, 100, velocity, 0.3f, 5, kDt);
        // 5 / 60 is about 0.0833 a step; the factor leaves room for rounding in the subtraction.
        EXPECT_LE(position - before, 5 * kDt * 1.0001f);
    }
}

TEST(MathfSmoothDamp, NeverOvershoots) {
    struct Case {
        float current, target, velocity;
    };
    // Fast enough that a free step would pass the target, from either side, and a slow approach.
    const Case cases[] = {{9.99f, 10, 50}, {-9.99f, -10, -50}, {10.01f, 10, -50}, {0, 10, 0}};
    // At speed 50 one step would cover about 0.8, far more than the 0.01 left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        float position = c.current, velocity = c.velocity;
        // The side is taken once from the start value, so a crossing is caught even if a later
        // step comes back. Resting on the target passes from both sides.
        bool above = c.current > c.target;
        for (int i = 0; i < 2000; ++i) {
            position = Mathf::smoothDamp(position, c.target, velocity, 0.3f, Mathf::kInfinity, kDt);
            ASSERT_TRUE(above ? position >= c.target : position <= c.target) << "step " << i;
        }
        // The slow approach may come to rest a few rounding steps short of the target.
        EXPECT_NEAR(position, c.target, 1e-5f);
        EXPECT_NEAR(velocity, 0.0f, 1e-4f);
    }
}

TEST(MathfSmoothDamp, SnapsOntoTheTargetWhenAStepWouldPassIt) {
    float velocity = 50;
    // The velocity must be cleared along with the snap, or the next step would carry the value
    // past the target.
    EXPECT_EQ(Mathf::smoothDamp(9.99f, 10, velocity, 0.3f, Mathf::kInfinity, kDt), 10);
    EXPECT_EQ(velocity, 0);
}

TEST(MathfSmoothDamp, ZeroDeltaTimeChangesNothing) {
    // A paused game steps with dt 0; that must not poison the velocity with 0 / 0.
    const float targets[] = {10, 0};
    // With target 10 there is distance left; with target 0 the value already sits on the target
    // but still has speed, which must survive as well.
    for (float target : targets) {
        float velocity = 3;
        EXPECT_EQ(Mathf::smoothDamp(0, target, velocity, 0.3f, Mathf::kInfinity, 0), 0);
        EXPECT_EQ(velocity, 3);
    }
}

TEST(MathfSmoothDamp, AngleTurnsTheShortWay) {
    // The result is not wrapped: 350 runs on to 370, the same heading as 10.
    float angle = 350, velocity = 0;
    for (int i = 0; i < 600; ++i)
        angle = Mathf::smoothDampAngle(angle, 10, velocity, 0.2f, Mathf::kInfinity, kDt);
    EXPECT_NEAR(angle, 370, 1e-3f);  // through 360, not back through 180
}

TEST(MathfMoveTowards, StepsByMaxDeltaAndLandsExactly) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step is a size, not a direction: from 0 to -10 it goes down by 3. From 9 to 10 it is
    // shortened to 1 instead of reaching 12.
    const Case cases[] = {
        {0, 10, 3, 3}, {0, -10, 3, -3},       {9, 10, 3, 10}, {0.1f, 0.3f, 0.2f, 0.3f},
        {5, 5, 1, 5},  {2, 2.5f, 0.5f, 2.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::moveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current;
}

TEST(MathfMoveTowards, ReachesTargetInWholeSteps) {
    float v = 0;
    int steps = 0;
    // The exact comparison ends the loop only if the last step lands on 1 itself. Summing 0.1f may
    // leave a tiny rest after ten steps, hence the eleventh allowed below; the limit of 100 stops
    // a value that never lands.
    while (v != 1.0f && steps < 100) {
        v = Mathf::moveTowards(v, 1.0f, 0.1f);
        ++steps;
    }
    EXPECT_EQ(v, 1.0f);
    EXPECT_LE(steps, 11);
}

TEST(MathfMoveTowards, AngleGoesTheShortWayAndLandsOnTheGivenTarget) {
    EXPECT_FLOAT_EQ(Mathf::moveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(Mathf::moveTowardsAngle(10, 350, 5), 5);
    // The turn from 358 to 1 is 3, within the step of 5, so the target comes back as given, not as
    // 361.
    EXPECT_EQ(Mathf::moveTowardsAngle(358, 1, 5), 1);
}

TEST(MathfRounding, HalfToEven) {
    struct Case {
        float v, expected;
    };
    // Adding 0.5 and taking the floor would fail here: 0.49999997f + 0.5f rounds to 1, and at
    // 8388609, where floats are whole numbers, the sum rounds to 8388610.
    const Case cases[] = {{0.5f, 0},       {1.5f, 2},   {2.5f, 2},   {3.5f, 4},
                          {-0.5f, -0.0f},  {-1.5f, -2}, {-2.5f, -2}, {0.49999997f, 0},
                          {2.5000002f, 3}, {1.4f, 1},   {-1.6f, -2}, {8388609.0f, 8388609.0f},
                          {0, 0}};
    for (const Case& c : cases) {
        float r = Mathf::roundHalfEven(c.v);
        EXPECT_EQ(r, c.expected) << c.v;
        // 0 and -0 compare equal, so the sign needs its own check: -0.5 must give -0.
        EXPECT_EQ(std::signbit(r), std::signbit(c.expected)) << c.v;
    }
    EXPECT_EQ(Mathf::roundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::roundToInt(-3.5f), -4);
}

TEST(MathfRounding, IntConversionsSaturate) {
    EXPECT_EQ(Mathf::floorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::ceilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::ceilToInt(1.0001f), 2);
    // 3e9 is above INT_MAX, and a plain cast of such a float, or of NaN, is undefined in C++.
    EXPECT_EQ(Mathf::roundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::floorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::ceilToInt(Mathf::kInfinity), INT_MAX);
    EXPECT_EQ(Mathf::roundToInt(std::nanf("")), 0);
}

TEST(MathfWrapping, RepeatPingPongAndDeltaAngle) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // With length 3, 4 repeats to 1 but bounces back from 3 to 2. Adding 360 to -1e-8f rounds to
    // 360 itself, which is outside the range, so 0 is expected.
    const Case cases[] = {{0, 3, 0, 0}, {4, 3, 1, 2},          {-1, 3, 2, 1},       {-4, 3, 2, 2},
                          {6, 3, 0, 0}, {7.5f, 3, 1.5f, 1.5f}, {-1e-8f, 360, 0, 0}, {-370, 360, 350, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Mathf::repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(Mathf::pingPong(c.t, c.length), c.pingPong);
    }
    struct AngleCase {
        float current, target, delta;
    };
    // A half turn could go either way and is +180 in both directions.
    const AngleCase angles[] = {{0, 90, 90},   {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
                                {180, 0, 180}, {0, 540, 180}, {-720, 45, 45}, {30, -330, 0}};
    for (const AngleCase& a : angles)
        EXPECT_FLOAT_EQ(Mathf::deltaAngle(a.current, a.target), a.delta) << a.current;
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 0.5f), 360);
    // The factor is clamped to 1, so the result is 350 + 20.
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 2), 370);
}

TEST(MathfInterpolation, ClampedAndInverse) {
    EXPECT_EQ(Mathf::lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Mathf::lerp(2, 4, -1), 2);
    EXPECT_EQ(Mathf::lerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(Mathf::inverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::inverseLerp(2, 4, 9), 1);
    // A reversed range works too: (3.5 - 4) / (2 - 4) is 0.25. The empty range below gives 0, not
    // 0 / 0.
    EXPECT_EQ(Mathf::inverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_EQ(Mathf::inverseLerp(2, 2, 2), 0);
    EXPECT_EQ(Mathf::clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::clamp(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::sign(-0.0f), 1);
    EXPECT_EQ(Mathf::sign(-1e-30f), -1);
}

TEST(MathfApproximately, RelativeToMagnitude) {
    EXPECT_TRUE(Mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::approximately(1.0f, 1.00001f));
    // A gap of 0.5 is only 5e-7 of a million, while 1e-5 next to 1 is too much.
    EXPECT_TRUE(Mathf::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::approximately(0.0f, 1e-30f));
}

}  // namespace
}  // namespace engine
