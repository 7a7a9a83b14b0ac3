#pragma once
#include "engine/core/math/vector3.h"

namespace engine {

/// A rotation. Euler angles are degrees applied Z, then X, then Y, each about a world axis:
/// euler(x, y, z) = aboutY(y) * aboutX(x) * aboutZ(z). A positive yaw (y) turns +Z toward +X;
/// a positive pitch (x) turns +Z toward -Y (looks down).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    /// A quaternion from raw components; callers keep it unit length.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// No rotation.
    static constexpr Quaternion identity() { return {}; }
    /// The rotation from Euler angles in degrees (pitch x, yaw y, roll z; order above).
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    /// euler() with the angles packed in a vector.
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    /// deg degrees about axis (any non-zero length), turning by the right-hand rule in the
    /// component formula: angleAxis(90, right) sends forward to down.
    static Quaternion angleAxis(float deg, Vector3 axis);
    /// The rotation whose +Z is forward and whose +Y is as close to up as possible.
    /// A zero forward gives identity.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// The shortest rotation taking direction from onto direction to.
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    /// Spherical interpolation along the shorter arc, t clamped to 0..1.
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation, t clamped to 0..1.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    /// Rotates from toward to by at most maxDegrees.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    /// Angle in degrees (0..180) between two rotations.
    static float angle(Quaternion a, Quaternion b);
    /// Four-component dot product.
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    /// The opposite rotation (the conjugate, so only for unit quaternions).
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    /// Unit length copy; identity for a (near) zero quaternion.
    Quaternion normalized() const;

    /// Composition: (a * b) applies b first, then a.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// v rotated by this rotation.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * w + Vector3::cross(u, t);
    }
    /// Exact component comparison (q and -q are the same rotation but compare unequal).
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
