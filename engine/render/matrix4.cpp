/*
 * Builds world, view and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. Some builders fill the whole array column by column; others change single
 * entries of the identity that a new Matrix4 starts as. Vectors are columns, so in a product the
 * right-hand matrix acts first: projection * view * world takes a model's point to clip space.
 */
#include "engine/render/matrix4.h"

#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine {

// The first three columns are the model's axes, scaled and then turned; the fourth is the
// position. Scaling before turning makes a scale of (2, 1, 1) stretch along the model's own x,
// whatever the rotation.
Matrix4 Matrix4::trs(Vector3 p, Quaternion q, Vector3 s) {
    const Vector3 x = q * Vector3{s.x, 0, 0};
    const Vector3 y = q * Vector3{0, s.y, 0};
    const Vector3 z = q * Vector3{0, 0, s.z};
    Matrix4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    return r;
}

Matrix4 Matrix4::view(Vector3 position, Quaternion rotation) {
    const Quaternion inv = rotation.inverse();
    const Vector3 x = inv * Vector3::right();
    const Vector3 y = inv * Vector3::up();
    const Vector3 z = inv * Vector3::forward();
    // The position has to be turned back too, since the view matrix rotates after it translates.
    // An unrotated eye at (0, 0, 5) gets t = (0, 0, -5), so the world's origin lies at depth -5,
    // behind it.
    const Vector3 t = inv * -position;
    Matrix4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
}

Matrix4 Matrix4::perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::kDeg2Rad * 0.5f);
    Matrix4 r;
    // Clears the identity's last 1 as well; left in place, it would add 1 to w.
    r.m = {};
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 this is 2 and the entry below is -3: depth 1 gives (2 - 3) / 1 = -1
    // and depth 3 gives (6 - 3) / 3 = 1. The two planes must differ.
    r.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    r.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    // Puts view-space z into w, so the divide by w shrinks things with distance.
    r.at(3, 2) = 1.0f;
    return r;
}

Matrix4 Matrix4::orthographic(float halfWidth, float halfHeight, float nearZ, float farZ) {
    Matrix4 r;
    r.at(0, 0) = 1.0f / halfWidth;
    r.at(1, 1) = 1.0f / halfHeight;
    r.at(2, 2) = 2.0f / (farZ - nearZ);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Matrix4 Matrix4::pixels(float width, float height) {
    Matrix4 r;
    r.at(0, 0) = 2.0f / width;
    // Turns y over together with the offset of 1 below: at height 600, y = 0 lands on 1, the top,
    // and y = 600 on -1, the bottom.
    r.at(1, 1) = -2.0f / height;
    r.at(2, 2) = -1.0f;
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = 1.0f;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
            r.at(row, c) = sum;
        }
    }
    return r;
}

Vector3 Matrix4::transformPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::projectPoint(Vector3 p) const {
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Keeps the sign of w, so a point behind a perspective eye comes out mirrored through the
    // centre. Only a w close to 0 is replaced, to avoid dividing by zero.
    return transformPoint(p) / (std::abs(w) > 1e-12f ? w : 1e-12f);
}

Vector3 Matrix4::transformDirection(Vector3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Matrix4 Matrix4::inverse() const {
    // Cofactor expansion; these matrices are small and this runs a few times a frame.
    const auto& a = m;
    std::array<float, 16> inv{};
    // `inv` first receives the adjugate: each entry is a signed 3 x 3 determinant, still to be
    // divided by the full determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Column 0 of the matrix times row 0 of the adjugate, which reuses the cofactors already
    // worked out.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // An absolute limit, while the determinant goes with the cube of a uniform scale: a scale of
    // 1e-7 gives 1e-21 and counts as singular.
    if (std::abs(det) < 1e-20f) return identity();
    Matrix4 r;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
