#pragma once
#include <limits>
#include <numbers>

namespace engine {

/// Scalar helpers shared by gameplay, camera and UI code. Angles in degrees, times in seconds.
/// All functions are pure and safe from any thread.
struct Mathf {
    static constexpr float kPi = std::numbers::pi_v<float>;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;
    /// The smallest positive float: `x > kEpsilon` means x did not round away to zero.
    static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// v limited to [min, max] (min wins if the bounds are swapped).
    static float clamp(float v, float min, float max);
    /// v limited to [min, max] (min wins if the bounds are swapped).
    static int clamp(int v, int min, int max);
    /// v limited to [0, 1].
    static float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
    /// a + (b - a) * t with t clamped to 0..1.
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    /// a + (b - a) * t; t outside 0..1 extrapolates.
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where v lies between a and b as a factor clamped to 0..1; 0 when a == b.
    static float inverseLerp(float a, float b, float v);
    /// Steps current toward target by at most maxDelta, landing exactly on target.
    static float moveTowards(float current, float target, float maxDelta);
    /// Like moveTowards for angles in degrees, turning the short way round.
    static float moveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed turn in degrees from current to target, in (-180, 180].
    static float deltaAngle(float current, float target);
    /// Interpolates angles in degrees the short way round, t clamped to 0..1.
    static float lerpAngle(float a, float b, float t);
    /// t wrapped into [0, length) as t - floor(t / length) * length; length must be > 0.
    static float repeat(float t, float length);
    /// t bounced back and forth between 0 and length; length must be > 0.
    static float pingPong(float t, float length);
    /// Nearest whole number, ties to the even one: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
    static float roundHalfEven(float v);
    /// roundHalfEven as an int, saturated to the int range (NaN gives 0).
    static int roundToInt(float v);
    /// floor as an int, saturated to the int range (NaN gives 0).
    static int floorToInt(float v);
    /// ceil as an int, saturated to the int range (NaN gives 0).
    static int ceilToInt(float v);
    /// 1 for v >= 0 (including -0), -1 otherwise.
    static float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    /// True when a and b differ by less than a millionth of the larger magnitude (or a few
    /// smallest floats near zero).
    static bool approximately(float a, float b);
    /// Critically damped spring toward target. velocity is the caller's state, carried between
    /// calls; speed is capped at maxSpeed (use kInfinity for no cap); the result never passes
    /// the target. smoothTime is roughly the time to arrive and is raised to at least 0.0001 s.
    /// A deltaTime of 0 leaves current and velocity as they are.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// smoothDamp for angles in degrees, turning the short way round.
    static float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
};

}  // namespace engine
