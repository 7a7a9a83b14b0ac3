/*
 * Scalar maths built in layers: repeat wraps a value into a range, deltaAngle turns that into the
 * shortest turn, and the other angle functions build on that turn. The integer roundings share one
 * saturating cast. No state is kept between calls; smoothDamp carries its speed in the caller's
 * velocity.
 */
#include "engine/core/math/mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/math/spring_step_internal.h"

namespace engine {
namespace {

// Float-to-int casts outside the int range are undefined behaviour; callers feed us anything.
int saturatedInt(float whole) {
    if (std::isnan(whole)) return 0;
    // INT_MAX has no exact float, so 2^31 itself must saturate; -2^31 is a valid int, hence the
    // strict test below.
    if (whole >= 2147483648.0f) return INT_MAX;
    if (whole < -2147483648.0f) return INT_MIN;
    return static_cast<int>(whole);
}

}  // namespace

float Mathf::clamp(float v, float min, float max) {
    return v < min ? min : (v > max ? max : v);
}

int Mathf::clamp(int v, int min, int max) {
    return v < min ? min : (v > max ? max : v);
}

float Mathf::inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

float Mathf::moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float Mathf::moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target, so the result may leave 0..360: 350 towards 10 by 5
    // gives 355.
    return moveTowards(current, current + delta, maxDelta);
}

float Mathf::deltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float delta = repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Mathf::lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float Mathf::repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    // A tiny negative t rounds up to exactly length; that is the same point as 0.
    return r < length ? r : 0.0f;
}

float Mathf::pingPong(float t, float length) {
    // With length 3, t = 4 wraps to 4 in a period of 6, lies 1 from the peak and gives 2.
    return length - std::fabs(repeat(t, length * 2.0f) - length);
}

float Mathf::roundHalfEven(float v) {
    // Done by hand rather than with rint so the floating-point rounding mode cannot change it.
    if (std::fabs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v * 0.5f);
    return std::round(v);
}

int Mathf::roundToInt(float v) {
    return saturatedInt(roundHalfEven(v));
}

int Mathf::floorToInt(float v) {
    return saturatedInt(std::floor(v));
}

int Mathf::ceilToInt(float v) {
    return saturatedInt(std::ceil(v));
}

bool Mathf::approximately(float a, float b) {
    // The absolute floor lets two zeros pass the strict comparison, where the relative term is 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

float Mathf::smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime == 0.0f) return current;
    const SpringStep spring = SpringStep::of(smoothTime, deltaTime);
    const float omega = spring.omega, decay = spring.decay;
    smoothTime = spring.smoothTime;
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Rising from 0 to 10, an output of 10.2 makes both sides true; falling from 10 to 0, -0.1
    // makes both false.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Arrived or would overshoot: settle on the target at rest.
        output = originalTo;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
}

}  // namespace engine
