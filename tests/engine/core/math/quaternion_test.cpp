/*
 * Checks quaternions mostly by what they do to directions and by the angles read back, rather than
 * by their components. Forward is +z, right is +x and up is +y; angles are in degrees, given as
 * pitch, yaw and roll about x, y and z. Roll is applied first, then pitch, then yaw, about world
 * axes. Comparisons go through the tolerant helpers, except where a function must return a given
 * or fixed value exactly.
 */
#include "engine/core/math/quaternion.h"

#include <gtest/gtest.h>

#include "math_test_util.h"

namespace engine {
namespace {

using test::expectNear;
using test::expectSameAngles;
using test::expectSameRotation;

TEST(QuaternionEuler, PitchNinetyIsAQuarterTurnAboutX) {
    Quaternion q = Quaternion::euler(90, 0, 0);
    // A quaternion holds half the angle: the sine and cosine of 45 degrees are both 0.70711.
    EXPECT_NEAR(q.x, 0.70711f, 1e-5f);
    EXPECT_NEAR(q.y, 0, 1e-6f);
    EXPECT_NEAR(q.z, 0, 1e-6f);
    EXPECT_NEAR(q.w, 0.70711f, 1e-5f);
}

TEST(QuaternionEuler, RotatesDirections) {
    struct Case {
        const char* name;
        Vector3 euler, input, expected;
    };
    // Positive pitch tips forward down, so -30 raises it: y is sin 30 = 0.5 and z is cos 30 =
    // 0.866.
    const Case cases[] = {
        {"pitch down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
        {"yaw right", {0, 90, 0}, Vector3::forward(), Vector3::right()},
        {"roll", {0, 0, 90}, Vector3::right(), Vector3::up()},
        {"look up", {-30, 0, 0}, Vector3::forward(), {0, 0.5f, 0.8660254f}},
        {"yaw half turn", {0, 180, 0}, Vector3::right(), Vector3::left()},
        // Pitch is applied before yaw, about world axes: up tips to forward, then yaws to right.
        {"pitch then yaw", {90, 90, 0}, Vector3::up(), Vector3::right()},
        // Roll is applied before yaw: right rolls to up, which yaw leaves alone.
        {"roll then yaw", {0, 90, 90}, Vector3::right(), Vector3::up()},
        {"roll then pitch", {90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(Quaternion::euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionEuler, ReadsBackInZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Several angle triples describe one rotation, so the input need not come back. A pitch of 100
    // reads as 80 with yaw and roll turned by 180, and -720.5 wraps to 359.5.
    const Case cases[] = {
        {{-10, 370, 0}, {350, 10, 0}}, {{30, 45, 60}, {30, 45, 60}},      {{0, 0, 0}, {0, 0, 0}},
        {{90, 0, 0}, {90, 0, 0}},      {{-90, 30, 0}, {270, 30, 0}},      {{10, -20, -30}, {10, 340, 330}},
        {{100, 0, 0}, {80, 180, 180}}, {{0, -720.5f, 0}, {0, 359.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.y << "," << c.input.z);
        Vector3 e = Quaternion::euler(c.input).eulerAngles();
        expectSameAngles(e, c.expected);
    }
}

TEST(QuaternionEuler, ReadBackRebuildsTheSameRotationEverywhere) {
    // The pitches crowd around 90 and -90, where yaw and roll turn about the same axis and cannot
    // be told apart. That is why the rebuilt rotation is compared below, not the angles.
    const float pitches[] = {-90,   -89.99f, -89.5f, -60,    -15, 0,   0.001f, 33,
                             89.5f, 89.9f,   89.97f, 89.99f, 90,  135, 270};
    for (float x : pitches)
        for (float y = -180; y <= 360; y += 45)
            for (float z = -90; z <= 180; z += 67.5f) {
                SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
                Quaternion q = Quaternion::euler(x, y, z);
                Vector3 e = q.eulerAngles();
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                    // -0 passes the check for at least 0, so its sign is tested separately.
                    EXPECT_FALSE(std::signbit(a));
                }
                expectSameRotation(Quaternion::euler(e), q, 0.05f);
            }
}

TEST(QuaternionLookRotation, FacesTheGivenDirection) {
    struct Case {
        const char* name;
        Vector3 forward, euler;
    };
    // The direction need not have length 1, as (5, 0, 5) shows. Straight up and down leave the yaw
    // open, and 0 is expected there. (0, 2, -2) looks back and 45 up: yaw 180, pitch 360 - 45 =
    // 315.
    const Case cases[] = {
        {"ahead", Vector3::forward(), {0, 0, 0}},     {"right", Vector3::right(), {0, 90, 0}},
        {"left", Vector3::left(), {0, 270, 0}},       {"behind", Vector3::back(), {0, 180, 0}},
        {"down", Vector3::down(), {90, 0, 0}},        {"up", Vector3::up(), {270, 0, 0}},
        {"down and ahead", {0, -1, 1}, {45, 0, 0}},   {"ahead right, long", {5, 0, 5}, {0, 45, 0}},
        {"up and behind", {0, 2, -2}, {315, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion q = Quaternion::lookRotation(c.forward);
        expectNear(q * Vector3::forward(), c.forward.normalized());
        expectSameAngles(q.eulerAngles(), c.euler);
    }
    // A zero vector has no direction to face, so the result is no rotation at all.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionLookRotation, KeepsUpAsCloseAsPossibleToTheGivenUp) {
    // The given up, (1, 2, 0), leans towards the forward direction. Only its part at right angles
    // to forward, (0, 2, 0), can be kept, which is plain up.
    Quaternion q = Quaternion::lookRotation(Vector3::right(), Vector3::right() + Vector3::up() * 2.0f);
    expectNear(q * Vector3::up(), Vector3::up());
    Quaternion rolled = Quaternion::lookRotation(Vector3::forward(), Vector3::right());
    expectNear(rolled * Vector3::up(), Vector3::right());
}

TEST(QuaternionInterpolation, SlerpClampsAndTakesTheShortArc) {
    Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    // Negating all four components leaves the rotation the same but puts it on the far side for
    // blending: without a sign change, halfway from identity would be a yaw of -135 instead of 45.
    Quaternion bFlipped{-b.x, -b.y, -b.z, -b.w};
    struct Case {
        Quaternion to;
        float t, expectedYaw;
    };
    const Case cases[] = {{b, 0, 0},
                          {b, 0.5f, 45},
                          {b, 1, 90},
                          {b, 1.5f, 90},
                          {b, -0.5f, 0},
                          {bFlipped, 0.5f, 45},
                          {Quaternion::euler(0, 170, 0), 0.5f, 85},
                          {Quaternion::euler(0, 90, 0), 0.25f, 22.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " -> " << c.expectedYaw);
        expectSameRotation(Quaternion::slerp(a, c.to, c.t), Quaternion::euler(0, c.expectedYaw, 0));
    }
    expectSameRotation(Quaternion::lerp(a, b, 2), b);
    // By symmetry a linear blend meets slerp halfway, so 45 is right for both. At 0.25 it would
    // give about 21.6 degrees instead of 22.5.
    expectSameRotation(Quaternion::lerp(a, bFlipped, 0.5f), Quaternion::euler(0, 45, 0));
}

TEST(QuaternionAngle, MeasuresSmallAndLargeTurns) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // The result is the shorter turn, so 0 to 270 measures 90. For 0.05 degrees the cosine of the
    // half angle is only about 1e-7 below 1, close to the float spacing there, so an arccosine of
    // the dot product alone would miss the tolerance.
    const Case cases[] = {{{0, 0, 0}, {0, 90, 0}, 90},   {{0, 0, 0}, {0, 0.05f, 0}, 0.05f},
                          {{0, 10, 0}, {0, 350, 0}, 20}, {{0, 0, 0}, {0, 180, 0}, 180},
                          {{0, 0, 0}, {0, 270, 0}, 90},  {{30, 0, 0}, {30, 0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Quaternion::angle(Quaternion::euler(c.from), Quaternion::euler(c.to)), c.degrees, 1e-3f)
            << c.degrees;
}

TEST(QuaternionRotateTowards, StepsByAtMostMaxDegrees) {
    Quaternion from = Quaternion::identity(), to = Quaternion::euler(0, 90, 0);
    expectSameRotation(Quaternion::rotateTowards(from, to, 30), Quaternion::euler(0, 30, 0));
    // 100 exceeds the 90 degrees between them, so the target itself is returned. The next check
    // starts on the target, where the angle to divide the step by is 0.
    EXPECT_EQ(Quaternion::rotateTowards(from, to, 100), to);
    EXPECT_EQ(Quaternion::rotateTowards(to, to, 1), to);
}

TEST(QuaternionFromTo, TakesFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite directions have a zero cross product and so no single turning axis; only where the
    // vector lands is checked, which leaves the choice of axis free. The last pair already points
    // the same way and differs in length alone.
    const Case cases[] = {{Vector3::forward(), Vector3::right()},
                          {Vector3::forward(), Vector3::back()},
                          {Vector3::right(), Vector3::left()},
                          {{1, 2, 3}, {-2, 0.5f, 1}},
                          {Vector3::up(), Vector3::up() * 3.0f}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        expectNear(q * c.from.normalized(), c.to.normalized());
    }
}

TEST(QuaternionInverse, UndoesTheRotation) {
    // With all three angles in play, negating them would not undo the turn, because the order of
    // the turns matters.
    Quaternion q = Quaternion::euler(20, -70, 135);
    Vector3 v{1, 2, 3};
    expectNear(q.inverse() * (q * v), v);
    expectSameRotation(q * q.inverse(), Quaternion::identity());
}

}  // namespace
}  // namespace engine
