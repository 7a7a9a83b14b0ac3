#include "game/map/map_noise.h"

#include <cmath>

namespace {

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

/// The quintic ease: zero slope and curvature at both ends, so hills have no creases.
float ease(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float MapNoise::lattice(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^ mix(static_cast<std::uint32_t>(z) + seed * 0x85ebca6bU));
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float MapNoise::at(float x, float z, std::uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    const float u = ease(x - fx), v = ease(z - fz);
    const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
    const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
    const float south = a + (b - a) * u, north = c + (d - c) * u;
    return south + (north - south) * v;
}

float MapNoise::smoothstep(float edge0, float edge1, float v) {
    if (edge0 == edge1) return v < edge0 ? 0.0f : 1.0f;
    float t = (v - edge0) / (edge1 - edge0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}
