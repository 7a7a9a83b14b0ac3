#pragma once
#include <cstdint>

#include "engine/core/math/vector3.h"

namespace engine {

/// A seeded pseudo-random generator (xoshiro256**, seeded through splitmix64).
///
/// The same seed gives the same sequence on every platform and standard library: values are
/// derived from the raw 64-bit output with integer arithmetic and single IEEE float operations
/// (+ - * / sqrt), never through the standard distributions or transcendental functions, whose
/// results differ between implementations. A run that records its seed can be replayed exactly.
/// Not thread-safe: one generator belongs to one thread.
class Random {
  public:
    /// A generator whose sequence is fixed by seed.
    explicit Random(std::uint64_t seed);

    /// Restarts the sequence as if freshly constructed with seed.
    void reseed(std::uint64_t seed);

    /// A uniform int between the bounds, without modulo bias: the first bound is included and
    /// the second left out, whichever is larger, so reversed bounds draw from
    /// (maxExclusive, minInclusive]. Equal bounds give that bound (nothing is drawn then).
    int range(int minInclusive, int maxExclusive);
    /// A uniform float in [min, max], both ends included; swapped bounds are allowed.
    float range(float min, float max);
    /// A uniform float in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    float value();
    /// A uniform point inside or on the unit sphere.
    Vector3 insideUnitSphere();
    /// A uniform point inside or on the unit circle.
    Vector2 insideUnitCircle();
    /// A uniform direction of length 1.
    Vector3 onUnitSphere();

  private:
    std::uint64_t next();
    std::uint32_t next32() { return static_cast<std::uint32_t>(next() >> 32); }
    /// A uniform value in [0, span), span > 0.
    std::uint32_t below(std::uint32_t span);
    float signedValue() { return range(-1.0f, 1.0f); }

    std::uint64_t state_[4];
};

}  // namespace engine
