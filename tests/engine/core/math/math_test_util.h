/*
 * Compares vectors, Euler angles and rotations within a tolerance; a failed check does not stop
 * the test, so a caller's loop goes on to its next case.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace engine::test {

inline void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Euler read-backs live on a circle: 359.99999 and 0 are the same answer.
inline void expectSameAngles(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(Mathf::deltaAngle(actual.x, expected.x), 0, tolerance) << actual.x;
    EXPECT_NEAR(Mathf::deltaAngle(actual.y, expected.y), 0, tolerance) << actual.y;
    EXPECT_NEAR(Mathf::deltaAngle(actual.z, expected.z), 0, tolerance) << actual.z;
}

// Measures the turn between the two, so q and -q, which rotate alike, match. The bound is strict:
// a tolerance of 0 would fail even for equal rotations.
inline void expectSameRotation(Quaternion actual, Quaternion expected, float toleranceDeg = 1e-2f) {
    EXPECT_LT(Quaternion::angle(actual, expected), toleranceDeg);
}

}  // namespace engine::test
