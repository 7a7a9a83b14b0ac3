#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math/vector3.h"
#include "game/map/map_data.h"
#include "game/map/map_terrain.h"

class GameMap;

/// One plant of the ground cover: a tuft of grass or a clump of meadow flowers.
struct GrassPlant {
    /// Where its foot is, a little sunk into the ground.
    engine::Vector3 position;
    /// Degrees about the up axis.
    float yaw = 0;
    engine::Vector3 scale{1, 1, 1};
    /// 0..1, even over the plants: those of low rank still show far off, where the others have
    /// thinned out.
    float rank = 0;
    bool flower = false;
};

/// Where the ground cover grows on a map, square cell by square cell. A cell's plants follow
/// from its coordinates and the map's seed alone, so the same place always grows the same
/// tufts whatever way the player came. Plants grow on grass only (TerrainModel::grassShare of the
/// ground there): none on earth, stone or steep slopes, on the lake's mud or under its water, on
/// a path or off the map; thicker in some patches than others, with flowers in a few.
/// Immutable once made; keeps its own copy of the ground.
class GrassScatter {
  public:
    /// Metres a cell's side.
    static constexpr float kCellSize = 8;
    /// Places a plant may stand on a cell's side: one in 0.8 square metres at most.
    static constexpr int kPointsPerSide = 9;
    static constexpr int kMostPlantsInACell = kPointsPerSide * kPointsPerSide;

    explicit GrassScatter(const GameMap& map);

    /// The cell holding the plan point (x, z).
    static int cellOf(float coordinate);
    /// The plants of cell (cx, cz) into `plants` (emptied first; at most kMostPlantsInACell, so
    /// storage reserved for that many never grows), lowest rank first.
    void grow(int cx, int cz, std::vector<GrassPlant>& plants) const;
    /// Whether a plant may stand at the plan point (x, z): 0 where none grows, up to 1 on a dry
    /// flat in a thick patch.
    float fertility(float x, float z) const;

  private:
    MapTerrain terrain_;
    std::vector<MapPath> paths_;
    engine::Vector2 halfSize_;
    float shoreLevel_ = -1e30f;
    std::uint32_t seed_ = 0;
};
