/*
 * Interpolates, steps, measures and projects vectors without keeping any state here. The spring
 * step alone writes to its caller: it updates the velocity it is passed, which must come back
 * unchanged on the next call for the motion to stay smooth.
 */
#include "engine/core/math/vector3.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/math/spring_step_internal.h"

namespace engine {

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 toTarget = target - current;
    float distance = toTarget.magnitude();
    // The zero test matters for a negative maxDelta, where the division below would otherwise be 0
    // / 0.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDelta;
}

float Vector3::angle(Vector3 from, Vector3 to) {
    // atan2 of sine and cosine stays accurate near 0 and 180 degrees, where acos of the dot does
    // not, and gives 0 for a zero vector without a special case.
    return std::atan2(cross(from, to).magnitude(), dot(from, to)) * Mathf::kRad2Deg;
}

Vector3 Vector3::smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (deltaTime == 0.0f) return current;
    const SpringStep spring = SpringStep::of(smoothTime, deltaTime);
    const float omega = spring.omega, decay = spring.decay;
    smoothTime = spring.smoothTime;
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrLength = change.sqrMagnitude();
    if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
    // Shifts the goal to match the shortened change, so the spring pulls from current by no more
    // than maxChange; originalTo keeps the real goal for the overshoot test.
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    if (dot(originalTo - current, output - originalTo) > 0.0f) {
        // Would overshoot: settle on the target at rest.
        output = originalTo;
        velocity = zero();
    }
    return output;
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-15f) return zero();
    // Dividing by the squared length makes up for a normal of any length: v (3, 4, 0) on (2, 0, 0)
    // gives 2 * 6 / 4 = 3 along x.
    return onNormal * (dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - project(v, planeNormal);
}

}  // namespace engine
