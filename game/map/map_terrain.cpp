#include "game/map/map_terrain.h"

#include <algorithm>
#include <cmath>

#include "game/map/map_noise.h"

namespace {

/// Metres the lake's banks stand above its water.
constexpr float kBankHeight = 0.3f;
/// The share of the lake's radius over which its bed falls from the bank to full depth.
constexpr float kLakeSlope = 0.45f;

/// The smoothstep from edge0 to edge1 of the distance from a to (x, z). Most samples lie well
/// beyond edge1, where the step is exactly 1: those skip the root and the division, and their
/// heights come out bit for bit as the full step would make them.
float stepOut(engine::Vector2 a, float x, float z, float edge0, float edge1) {
    const float dx = x - a.x, dz = z - a.y;
    const float squared = dx * dx + dz * dz;
    // The margin is far above the rounding of the root, so a point past it is past edge1.
    if (edge1 >= edge0 && squared > edge1 * edge1 * 1.0001f) return 1;
    return MapNoise::smoothstep(edge0, edge1, std::sqrt(squared));
}

}  // namespace

MapTerrain MapTerrain::generate(const MapData& map) {
    MapTerrain t;
    t.hills_ = map.hills;
    t.seed_ = map.seed;
    t.lake_ = map.lake;
    t.areas_ = map.areas;
    for (MapArea& a : t.areas_) {
        if (!a.hasHeight) a.height = t.hillsAt(a.centre.x, a.centre.y);
        a.hasHeight = true;
    }
    if (t.lake_.present) {
        t.bankLevel_ = t.hillsAt(t.lake_.centre.x, t.lake_.centre.y);
        t.waterLevel_ = t.bankLevel_ - kBankHeight;
    }
    t.spacing_ = map.resolution;
    t.samplesX_ = static_cast<int>(std::lround(map.size.x / map.resolution)) + 1;
    t.samplesZ_ = static_cast<int>(std::lround(map.size.y / map.resolution)) + 1;
    t.corner_ = {-map.size.x * 0.5f, 0, -map.size.y * 0.5f};
    t.heights_.resize(static_cast<size_t>(t.samplesX_) * t.samplesZ_);
    for (int z = 0; z < t.samplesZ_; ++z) {
        for (int x = 0; x < t.samplesX_; ++x) {
            t.heights_[static_cast<size_t>(z) * t.samplesX_ + x] =
                t.shapeAt(t.corner_.x + static_cast<float>(x) * t.spacing_, t.corner_.z + static_cast<float>(z) * t.spacing_);
        }
    }
    return t;
}

float MapTerrain::hillsAt(float x, float z) const {
    float sum = 0, weight = 0, amplitude = 1, frequency = 1 / hills_.wavelength;
    for (int octave = 0; octave < hills_.octaves; ++octave) {
        // Each octave from its own seed, so the crests of one never line up with the next.
        sum += amplitude * (MapNoise::at(x * frequency, z * frequency, seed_ + static_cast<std::uint32_t>(octave) * 101U) * 2 - 1);
        weight += amplitude;
        amplitude *= hills_.persistence;
        frequency *= 2;
    }
    return weight > 0 ? hills_.amplitude * sum / weight : 0;
}

float MapTerrain::shapeAt(float x, float z) const {
    float h = hillsAt(x, z);
    for (const MapArea& a : areas_) {
        const float keep = stepOut(a.centre, x, z, a.radius, a.radius + a.blend);
        h = a.height + (h - a.height) * keep;
    }
    if (lake_.present) {
        const float keep = stepOut(lake_.centre, x, z, lake_.radius, lake_.radius + lake_.shore);
        h = bankLevel_ + (h - bankLevel_) * keep;
        const float dig = 1 - stepOut(lake_.centre, x, z, lake_.radius * (1 - kLakeSlope), lake_.radius);
        h -= (kBankHeight + lake_.depth) * dig;
    }
    return h;
}

float MapTerrain::heightAt(float x, float z) const {
    const float gx = std::clamp((x - corner_.x) / spacing_, 0.0f, static_cast<float>(samplesX_ - 1));
    const float gz = std::clamp((z - corner_.z) / spacing_, 0.0f, static_cast<float>(samplesZ_ - 1));
    const int cx = std::min(static_cast<int>(gx), samplesX_ - 2);
    const int cz = std::min(static_cast<int>(gz), samplesZ_ - 2);
    const float u = gx - static_cast<float>(cx), v = gz - static_cast<float>(cz);
    const float h00 = sample(cx, cz), h10 = sample(cx + 1, cz), h01 = sample(cx, cz + 1), h11 = sample(cx + 1, cz + 1);
    // The heightfield splits each cell along the diagonal from (x + 1, z) to (x, z + 1).
    if (u + v <= 1) return h00 + (h10 - h00) * u + (h01 - h00) * v;
    return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v);
}

engine::NavTerrain MapTerrain::navTerrain() const {
    engine::NavTerrain n;
    n.origin = corner_;
    n.width = samplesX_;
    n.depth = samplesZ_;
    n.cellSize = spacing_;
    n.heights = heights_;
    return n;
}
