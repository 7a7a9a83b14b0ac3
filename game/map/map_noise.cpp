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

float latticeAt(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    const std::uint32_t h = mix(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^ mix(static_cast<std::uint32_t>(z) + seed * 0x85ebca6bU));
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

/// A cell's four corner values. A cell spans many terrain samples, so neighbouring calls mostly
/// ask for the cell asked for last with the same seed: the hashes are kept, one cell a seed slot.
struct Corners {
    std::int32_t x = 0, z = 0;
    std::uint32_t seed = 0;
    bool made = false;
    float a = 0, b = 0, c = 0, d = 0;
};

const Corners& cornersOf(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    // Per thread, since the map may be generated on any loading thread.
    thread_local Corners slots[8];
    Corners& k = slots[seed & 7U];
    if (!k.made || k.x != x || k.z != z || k.seed != seed) {
        k = {x, z, seed, true, latticeAt(x, z, seed), latticeAt(x + 1, z, seed), latticeAt(x, z + 1, seed), latticeAt(x + 1, z + 1, seed)};
    }
    return k;
}

}  // namespace

float MapNoise::lattice(std::int32_t x, std::int32_t z, std::uint32_t seed) { return latticeAt(x, z, seed); }

float MapNoise::at(float x, float z, std::uint32_t seed) {
    const float fx = std::floor(x), fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    const float u = ease(x - fx), v = ease(z - fz);
    const Corners& k = cornersOf(ix, iz, seed);
    const float a = k.a, b = k.b, c = k.c, d = k.d;
    const float south = a + (b - a) * u, north = c + (d - c) * u;
    return south + (north - south) * v;
}

float MapNoise::smoothstep(float edge0, float edge1, float v) {
    if (edge0 == edge1) return v < edge0 ? 0.0f : 1.0f;
    float t = (v - edge0) / (edge1 - edge0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}
