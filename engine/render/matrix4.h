#pragma once
#include <array>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace engine {

/// A 4x4 matrix in column-major order (element (row r, column c) at m[c * 4 + r]), the layout
/// OpenGL ES takes as is. Transforms column vectors: p' = M * p.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// No transformation.
    static Matrix4 identity() { return {}; }
    /// Scale, then rotate, then translate: the world matrix of a transform.
    static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    /// The view matrix of an eye at `position` turned by `rotation` (unit): the inverse of its
    /// rigid pose, so the eye looks along +Z with +Y up.
    static Matrix4 view(Vector3 position, Quaternion rotation);
    /// A left-handed perspective projection: view-space +Z forward maps depth near..far onto
    /// -1..1. Vertical field of view in degrees; aspect is width / height.
    static Matrix4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    /// A left-handed orthographic projection of the box |x| <= halfWidth, |y| <= halfHeight,
    /// nearZ <= z <= farZ (view space) onto -1..1 on every axis, depth growing with z.
    static Matrix4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ);
    /// An orthographic projection of the pixel rectangle (0, 0)..(width, height) with y down,
    /// for 2-D drawing.
    static Matrix4 pixels(float width, float height);
    /// The general inverse; identity for a singular matrix.
    Matrix4 inverse() const;

    float operator()(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    Matrix4 operator*(const Matrix4& o) const;
    /// The point (w = 1) transformed, without the perspective divide.
    Vector3 transformPoint(Vector3 p) const;
    /// The point transformed and divided by w (clip space to normalised device coordinates).
    Vector3 projectPoint(Vector3 p) const;
    /// The direction (w = 0) transformed.
    Vector3 transformDirection(Vector3 d) const;
};

}  // namespace engine
