#pragma once
#include <cstdint>

/// Smooth value noise for the map's generators, made only of exactly rounded arithmetic so every
/// platform makes the same numbers from the same seed.
class MapNoise {
public:
    /// A hash of a lattice point and a seed, as a number in [0, 1).
    static float lattice(std::int32_t x, std::int32_t z, std::uint32_t seed);
    /// Noise in [0, 1] at (x, z) in lattice units: the lattice values eased between neighbours.
    static float at(float x, float z, std::uint32_t seed);
    /// 0 at `edge0` or before, 1 at `edge1` or after, an eased curve between (edges may run backward).
    static float smoothstep(float edge0, float edge1, float v);
};
