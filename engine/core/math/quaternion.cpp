#include "engine/core/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine {
namespace {

float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding +0 turns a -0 into 0, so a read-back never shows "-0".
    return r >= 360.0f ? 0.0f : r + 0.0f;
}

Quaternion fromBasis(Vector3 xa, Vector3 ya, Vector3 za) {
    // Columns of the rotation matrix are the rotated axes.
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

Quaternion Quaternion::angleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    float h = deg * Mathf::kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, Vector3::up()) * angleAxis(xDeg, Vector3::right()) *
           angleAxis(zDeg, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    float sinPitch = -2 * (y * z - x * w);
    float m02 = 2 * (x * z + y * w);
    float m22 = 1 - 2 * (x * x + y * y);
    float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    // atan2 rather than asin: asin of a sine near 1 turns float noise into hundredths of a degree,
    // so a straight-down look would read back as 89.98.
    float ax = std::atan2(sinPitch, cosPitch);
    float ay, az;
    if (cosPitch < 5e-4f) {
        // Gimbal lock: pitch is +-90, so only yaw minus/plus roll is defined; put it all in yaw.
        float m00 = 1 - 2 * (y * y + z * z);
        float m20 = 2 * (x * z - y * w);
        ay = std::atan2(-m20, m00);
        az = 0;
    } else {
        float m10 = 2 * (x * y + z * w);
        float m11 = 1 - 2 * (x * x + z * z);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    }
    return {wrap360(ax * Mathf::kRad2Deg), wrap360(ay * Mathf::kRad2Deg), wrap360(az * Mathf::kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Forward is parallel to up: any right vector perpendicular to forward will do.
        r = Vector3::cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
        r = Vector3::cross(f, r);
    }
    r = r.normalized();
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) return lerp(a, b, t);
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // Half-angle from the relative rotation's sine and cosine: acos of the dot loses everything
    // below about a fifth of a degree in float.
    Quaternion r = a.normalized().inverse() * b.normalized();
    float sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(r.w)) * Mathf::kRad2Deg;
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float total = angle(from, to);
    if (total <= maxDegrees) return to;
    return slerp(from, to, maxDegrees / total);
}

}  // namespace engine
