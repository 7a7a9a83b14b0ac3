#pragma once
#include <string>
#include <vector>

#include "engine/core/math/vector3.h"
#include "game/map/map_data.h"
#include "game/map/map_terrain.h"

/// A tree: its model, where its trunk meets the ground, and the trunk's size in world metres.
struct MapTree {
    std::string model;
    engine::Vector3 position;
    /// Degrees about the up axis.
    float yaw = 0;
    float scale = 1;
    float trunkRadius = 0.3f;
    float trunkHeight = 5;
};

/// A boulder: a box turned about the up axis, standing on `position` (the lowest ground under it).
struct MapRock {
    engine::Vector3 position;
    float yaw = 0;
    float scale = 1;
    /// Half the box's size in world metres; the box's centre is halfExtents.y above position.
    engine::Vector3 halfExtents;
};

/// A bush: drawn, but walked through.
struct MapBush {
    engine::Vector3 position;
    float yaw = 0;
    float scale = 1;
};

/// The trees, rocks and bushes of the map, placed from its seed: the same map data always makes
/// the same scenery. Nothing stands in a level area, on a path, in the lake or its shore, in an
/// exclusion zone or hard by the map's edge; rocks and bushes keep clear of trunks and of each
/// other.
class MapScenery {
public:
    static MapScenery generate(const MapData& map, const MapTerrain& terrain);

    std::vector<MapTree> trees;
    std::vector<MapRock> rocks;
    std::vector<MapBush> bushes;
};
