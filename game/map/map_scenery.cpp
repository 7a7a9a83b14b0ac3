#include "game/map/map_scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/map/map_noise.h"

using engine::Vector2;
using engine::Vector3;

namespace {

/// Metres kept free along the map's edge, so nothing stands half off the ground.
constexpr float kEdgeMargin = 3;
/// Attempts per rock or bush before a crowded map gives up on it.
constexpr int kAttempts = 30;
/// Extra seeds of the generators drawing from the map's seed.
constexpr std::uint32_t kTreeStream = 1, kRockStream = 2, kBushStream = 3, kPatchSeed = 977;

/// Whether a round footprint of `radius` at p, kept `clearance` from the open ground, may stand.
bool free(const MapData& map, Vector2 p, float radius, float clearance) {
    const Vector2 half = map.size * 0.5f - Vector2{kEdgeMargin, kEdgeMargin};
    if (std::abs(p.x) + radius > half.x || std::abs(p.y) + radius > half.y) return false;
    for (const MapArea& a : map.areas) {
        if ((p - a.centre).magnitude() < a.radius + clearance + radius) return false;
    }
    for (const MapPath& path : map.paths) {
        if (path.distanceTo(p) < path.width * 0.5f + clearance + radius) return false;
    }
    if (map.lake.present && (p - map.lake.centre).magnitude() < map.lake.radius + clearance + radius) return false;
    for (const MapExclusion& e : map.exclusions) {
        if ((p - e.centre).magnitude() < e.radius + radius) return false;
    }
    return true;
}

/// Round footprints already placed, bucketed on a coarse grid for neighbour checks.
class Footprints {
public:
    Footprints(Vector2 size, float cell) : cell_(cell), half_(size * 0.5f) {
        columns_ = static_cast<int>(size.x / cell) + 1;
        rows_ = static_cast<int>(size.y / cell) + 1;
        buckets_.resize(static_cast<size_t>(columns_) * rows_);
    }
    void add(Vector2 p, float radius) {
        circles_.push_back({p, radius});
        bucket(p).push_back(static_cast<int>(circles_.size() - 1));
        largest_ = std::max(largest_, radius);
    }
    /// Whether a circle at p keeps `gap` metres from every footprint.
    bool clear(Vector2 p, float radius, float gap) const {
        const float reach = radius + largest_ + gap;
        const int x0 = column(p.x - reach), x1 = column(p.x + reach), z0 = row(p.y - reach), z1 = row(p.y + reach);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                for (int i : buckets_[static_cast<size_t>(z) * columns_ + x]) {
                    const Circle& c = circles_[static_cast<size_t>(i)];
                    if ((p - c.centre).magnitude() < radius + c.radius + gap) return false;
                }
            }
        }
        return true;
    }

private:
    struct Circle {
        Vector2 centre;
        float radius;
    };
    int column(float x) const { return std::clamp(static_cast<int>((x + half_.x) / cell_), 0, columns_ - 1); }
    int row(float z) const { return std::clamp(static_cast<int>((z + half_.y) / cell_), 0, rows_ - 1); }
    std::vector<int>& bucket(Vector2 p) { return buckets_[static_cast<size_t>(row(p.y)) * columns_ + column(p.x)]; }

    float cell_;
    Vector2 half_;
    int columns_ = 0, rows_ = 0;
    float largest_ = 0;
    std::vector<Circle> circles_;
    std::vector<std::vector<int>> buckets_;
};

const TreeKind& pickKind(const ForestData& forest, float roll) {
    float total = 0;
    for (const TreeKind& k : forest.kinds) total += k.share;
    float at = roll * total;
    for (const TreeKind& k : forest.kinds) {
        if (at < k.share) return k;
        at -= k.share;
    }
    return forest.kinds.back();
}

Vector2 anywhere(engine::Random& random, const MapData& map) {
    return {random.range(-map.size.x * 0.5f, map.size.x * 0.5f), random.range(-map.size.y * 0.5f, map.size.y * 0.5f)};
}

void plantTrees(const MapData& map, const MapTerrain& terrain, MapScenery& out, Footprints& taken) {
    const ForestData& f = map.forest;
    if (f.kinds.empty()) return;
    engine::Random random(map.seed * 16ULL + kTreeStream);
    const int columns = static_cast<int>(map.size.x / f.spacing), rows = static_cast<int>(map.size.y / f.spacing);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Every cell draws the same numbers whether or not it gets a tree, so one change to
            // the layout never reshuffles the whole forest.
            const float jx = random.range(-0.5f, 0.5f) * f.jitter, jz = random.range(-0.5f, 0.5f) * f.jitter;
            const float keep = random.value(), roll = random.value(), size = random.value(), yaw = random.range(0.0f, 360.0f);
            const Vector2 p{-map.size.x * 0.5f + (static_cast<float>(column) + 0.5f + jx) * f.spacing,
                            -map.size.y * 0.5f + (static_cast<float>(row) + 0.5f + jz) * f.spacing};
            const float patch = MapNoise::at(p.x / f.patchWavelength, p.y / f.patchWavelength, map.seed + kPatchSeed);
            if (keep >= f.density * (1 - f.patchiness * patch)) continue;
            const TreeKind& kind = pickKind(f, roll);
            const float scale = kind.minScale + (kind.maxScale - kind.minScale) * size;
            const float radius = kind.trunkRadius * scale;
            if (!free(map, p, radius, f.clearance)) continue;
            out.trees.push_back({kind.model, terrain.groundAt(p.x, p.y), yaw, scale, radius, kind.trunkHeight * scale});
            taken.add(p, radius);
        }
    }
}

/// The lowest ground round a footprint: a rock rests there, sunk where the ground rises, so no
/// slope leaves a gap to see or crawl under. Sampled on its bounding circle (no trigonometry, so
/// every platform places it alike).
float restingHeight(const MapTerrain& terrain, Vector2 p, float radius) {
    const float d = radius * 0.70710678f;
    float low = terrain.heightAt(p.x, p.y);
    for (const Vector2 o : {Vector2{radius, 0}, Vector2{-radius, 0}, Vector2{0, radius}, Vector2{0, -radius},
                            Vector2{d, d}, Vector2{d, -d}, Vector2{-d, d}, Vector2{-d, -d}}) {
        low = std::min(low, terrain.heightAt(p.x + o.x, p.y + o.y));
    }
    return low;
}

void placeRocks(const MapData& map, const MapTerrain& terrain, MapScenery& out, Footprints& taken) {
    const RockData& r = map.rocks;
    engine::Random random(map.seed * 16ULL + kRockStream);
    for (int placed = 0, tries = 0; placed < r.count && tries < r.count * kAttempts; ++tries) {
        const Vector2 p = anywhere(random, map);
        const float scale = random.range(r.minScale, r.maxScale), yaw = random.range(0.0f, 360.0f);
        const Vector3 half = r.size * (0.5f * scale);
        const float radius = std::sqrt(half.x * half.x + half.z * half.z);
        if (!free(map, p, radius, r.clearance) || !taken.clear(p, radius, 1)) continue;
        out.rocks.push_back({{p.x, restingHeight(terrain, p, radius), p.y}, yaw, scale, half});
        taken.add(p, radius);
        ++placed;
    }
}

void placeBushes(const MapData& map, const MapTerrain& terrain, MapScenery& out, const Footprints& taken) {
    const BushData& b = map.bushes;
    engine::Random random(map.seed * 16ULL + kBushStream);
    for (int placed = 0, tries = 0; placed < b.count && tries < b.count * kAttempts; ++tries) {
        const Vector2 p = anywhere(random, map);
        const float scale = random.range(b.minScale, b.maxScale), yaw = random.range(0.0f, 360.0f);
        if (!free(map, p, scale * 0.5f, b.clearance) || !taken.clear(p, 0, 0.5f)) continue;
        out.bushes.push_back({terrain.groundAt(p.x, p.y), yaw, scale});
        ++placed;
    }
}

}  // namespace

MapScenery MapScenery::generate(const MapData& map, const MapTerrain& terrain) {
    MapScenery s;
    Footprints taken(map.size, 8);
    plantTrees(map, terrain, s, taken);
    placeRocks(map, terrain, s, taken);
    placeBushes(map, terrain, s, taken);
    return s;
}
