#pragma once
#include <algorithm>

namespace engine {

/// A linear RGBA colour. Channels are nominally 0..1 but stored as given, so tints and fades
/// can go out of range in between; whoever draws uses clamped().
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    /// A colour from its channels; alpha defaults to opaque.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// Named colours, all opaque except clear (transparent black).
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    /// A warm yellow: pure (1, 1, 0) glares on light backgrounds.
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    /// Channel-wise interpolation with t clamped to 0..1.
    static constexpr Color lerp(Color from, Color to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return from + (to - from) * t;
    }

    /// Every channel limited to 0..1 (NaN channels are left to the caller).
    constexpr Color clamped() const {
        return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                std::clamp(a, 0.0f, 1.0f)};
    }

    /// Channel-wise arithmetic (colour * colour tints) and exact comparison; no clamping.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;
};

/// Scalar times colour.
constexpr Color operator*(float s, Color c) {
    return c * s;
}

}  // namespace engine
