#pragma once
#include <cmath>

namespace engine {

/// A point or direction in metres. Left-handed: +X right, +Y up, +Z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    /// A vector from its components in metres.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    /// The axis constants: right is +X, up is +Y, forward is +Z.
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    /// Component-wise arithmetic and exact comparison.
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    /// Length in metres.
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length: cheaper than magnitude for comparisons.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction; zero for a vector shorter than 1e-5.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }

    /// Dot product.
    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product, with the usual component formula (in these left-handed axes,
    /// cross(right, up) is forward).
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Component-wise product.
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Distance in metres between two points.
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    /// Linear interpolation with t clamped to 0..1.
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    /// Linear interpolation; t outside 0..1 extrapolates.
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    /// Moves from current toward target by at most maxDelta metres, landing exactly on target.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
    /// Unsigned angle in degrees between two directions (0..180); 0 when either is zero.
    static float angle(Vector3 from, Vector3 to);
    /// Critically damped spring toward target; velocity is the caller's state, carried between
    /// calls. The step is capped at maxSpeed metres per second (Mathf::kInfinity for no cap) and
    /// never passes the target. A deltaTime of 0 leaves current and velocity as they are.
    static Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    /// The component of v along onNormal (any length); zero for a zero normal.
    static Vector3 project(Vector3 v, Vector3 onNormal);
    /// v with its component along planeNormal removed.
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
};

/// Scalar times vector.
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

/// A 2-D point: screen pixels, UI units or stick axes.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    /// A point from its components.
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// Component-wise arithmetic and exact comparison.
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
};

}  // namespace engine
