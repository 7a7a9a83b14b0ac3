#include "game/scenes/grass_scatter.h"

#include <algorithm>
#include <cmath>

#include "game/art/terrain_model.h"
#include "game/map/game_map.h"
#include "game/map/map_noise.h"

using engine::Vector2;
using engine::Vector3;

namespace {

/// The streams of hashes each place draws from (added to the map's seed).
enum Stream : std::uint32_t { kKeep = 7001, kJitterX, kJitterZ, kTurn, kWidth, kHeight, kRank, kBloom, kPatch, kMeadow };

/// Metres kept bare either side of a path beyond its half width, and along the map's edge.
constexpr float kPathMargin = 0.3f, kEdgeMargin = 1;
/// Grass shares (TerrainModel::grassShare) over which plants go from none to every place.
constexpr float kBareShare = 0.55f, kFullShare = 0.85f;
/// Metres across the thick and thin patches, and across the flowery meadows.
constexpr float kPatchSize = 23, kMeadowSize = 37;
/// How deep a foot sits in the ground, so no plant floats where the ground bends between samples.
constexpr float kSink = 0.04f;

}  // namespace

GrassScatter::GrassScatter(const GameMap& map)
    : terrain_(map.terrain()),
      paths_(map.data().paths),
      halfSize_(map.data().size * 0.5f),
      shoreLevel_(map.data().lake.present ? map.terrain().waterLevel() : -1e30f),
      seed_(map.data().seed) {}

int GrassScatter::cellOf(float coordinate) {
    return static_cast<int>(std::floor(coordinate / kCellSize));
}

float GrassScatter::fertility(float x, float z) const {
    if (std::abs(x) > halfSize_.x - kEdgeMargin || std::abs(z) > halfSize_.y - kEdgeMargin) return 0;
    for (const MapPath& path : paths_) {
        if (path.distanceTo({x, z}) < path.width * 0.5f + kPathMargin) return 0;
    }
    // The normal from the heights a sample either side, as the ground's mesh shades its vertices.
    const float d = terrain_.spacing();
    const Vector3 normal = Vector3{terrain_.heightAt(x - d, z) - terrain_.heightAt(x + d, z), 2 * d,
                                   terrain_.heightAt(x, z - d) - terrain_.heightAt(x, z + d)}
                               .normalized();
    const float grass = TerrainModel::grassShare({x, terrain_.heightAt(x, z), z}, normal, shoreLevel_);
    const float patch = 0.45f + 0.55f * MapNoise::at(x / kPatchSize, z / kPatchSize, seed_ + kPatch);
    return MapNoise::smoothstep(kBareShare, kFullShare, grass) * patch;
}

void GrassScatter::grow(int cx, int cz, std::vector<GrassPlant>& plants) const {
    plants.clear();
    constexpr float kStep = kCellSize / kPointsPerSide;
    for (int j = 0; j < kPointsPerSide; ++j) {
        for (int i = 0; i < kPointsPerSide; ++i) {
            // Places are numbered over the whole map, so a cell's plants never depend on its slot.
            const auto px = static_cast<std::int32_t>(cx * kPointsPerSide + i);
            const auto pz = static_cast<std::int32_t>(cz * kPointsPerSide + j);
            const auto hash = [&](Stream s) { return MapNoise::lattice(px, pz, seed_ + s); };
            const float x = (static_cast<float>(px) + hash(kJitterX)) * kStep;
            const float z = (static_cast<float>(pz) + hash(kJitterZ)) * kStep;
            if (hash(kKeep) >= fertility(x, z)) continue;
            const bool meadow = MapNoise::at(x / kMeadowSize, z / kMeadowSize, seed_ + kMeadow) > 0.56f;
            const float width = 0.75f + 0.5f * hash(kWidth);
            plants.push_back({{x, terrain_.heightAt(x, z) - kSink, z},
                              hash(kTurn) * 360,
                              {width, 0.7f + 0.7f * hash(kHeight), width},
                              hash(kRank),
                              meadow && hash(kBloom) < 0.35f});
        }
    }
    std::sort(plants.begin(), plants.end(), [](const GrassPlant& a, const GrassPlant& b) { return a.rank < b.rank; });
}
