#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/math/vector3.h"
#include "engine/nav/nav_mesh.h"
#include "game/map/game_map.h"
#include "game/map/map_data_loader.h"

namespace maptest {

/// The game's own map, generated once for the whole test program (it is immutable).
inline const GameMap& realMap() {
    static const std::shared_ptr<const GameMap> map = [] {
        std::string error;
        auto m = GameMap::load(MapDataLoader::defaultFile(), error);
        if (!m) ADD_FAILURE() << error;
        return m ? m : GameMap::openField();
    }();
    return *map;
}

/// The navmesh the build baked from the game's map, read once for the whole test program.
inline std::shared_ptr<const engine::NavMesh> bakedNavMesh() {
    static const std::shared_ptr<const engine::NavMesh> mesh = [] {
        std::string error;
        std::shared_ptr<const engine::NavMesh> m = engine::NavMesh::loadFile(ANTLER_NAVMESH_FILE, error);
        if (!m) ADD_FAILURE() << error;
        return m;
    }();
    return mesh;
}

inline float distanceToSegment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 ab = b - a, ap = p - a;
    float t = ab.sqrMagnitude() > 0 ? (ap.x * ab.x + ap.y * ab.y) / ab.sqrMagnitude() : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return (ap - ab * t).magnitude();
}

/// What, if anything, of the open ground a footprint of `radius` at p reaches into: a level area,
/// a path or the lake. Empty when it stands in the woods.
inline std::string openGroundAt(const MapData& m, engine::Vector2 p, float radius) {
    for (size_t i = 0; i < m.areas.size(); ++i) {
        if ((p - m.areas[i].centre).magnitude() < m.areas[i].radius + radius)
            return "area " + std::to_string(i);
    }
    for (size_t i = 0; i < m.paths.size(); ++i) {
        for (size_t k = 1; k < m.paths[i].points.size(); ++k) {
            if (distanceToSegment(p, m.paths[i].points[k - 1], m.paths[i].points[k]) <
                m.paths[i].width / 2 + radius) {
                return "path " + std::to_string(i);
            }
        }
    }
    if (m.lake.present && (p - m.lake.centre).magnitude() < m.lake.radius + radius) return "the lake";
    return {};
}

}  // namespace maptest
