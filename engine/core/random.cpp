#include "engine/core/random.h"

#include <cmath>

namespace engine {
namespace {

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t splitMix64(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint32_t kValueSteps = (1u << 24) - 1;

}  // namespace

Random::Random(std::uint64_t seed) {
    reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
    // splitmix64 spreads any seed, including 0, into a state that is never all zero.
    for (std::uint64_t& word : state_) word = splitMix64(seed);
}

std::uint64_t Random::next() {
    std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive == minInclusive) return minInclusive;
    const std::int64_t low = minInclusive, high = maxExclusive;
    if (high < low)
        return static_cast<int>(low -
                                static_cast<std::int64_t>(below(static_cast<std::uint32_t>(low - high))));
    return static_cast<int>(low + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(high - low))));
}

std::uint32_t Random::below(std::uint32_t span) {
    // Multiply-shift maps 32 random bits onto the span; rejecting the few low products that
    // would favour some values keeps every value equally likely.
    const std::uint32_t rejectBelow = (0u - span) % span;
    std::uint64_t product;
    do {
        product = static_cast<std::uint64_t>(next32()) * span;
    } while (static_cast<std::uint32_t>(product) < rejectBelow);
    return static_cast<std::uint32_t>(product >> 32);
}

float Random::value() {
    auto steps = static_cast<float>(static_cast<std::uint32_t>(next() >> 40));
    return steps / static_cast<float>(kValueSteps);
}

float Random::range(float min, float max) {
    float v = min + (max - min) * value();
    // Rounding in the lerp can land a hair outside the bounds; the promise is inclusive, no more.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the cube keeps the draw uniform and free of sin/cos.
    for (;;) {
        Vector3 p{signedValue(), signedValue(), signedValue()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{signedValue(), signedValue()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float sqrLength = p.sqrMagnitude();
        // Points near the centre would magnify rounding into the direction.
        if (sqrLength > 1e-4f) return p / std::sqrt(sqrLength);
    }
}

}  // namespace engine
