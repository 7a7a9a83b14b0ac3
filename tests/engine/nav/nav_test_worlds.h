#pragma once
// Terrains and measures shared by the navigation tests of the engine and the framework.
#include <cmath>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_world.h"

namespace navtest {

// Rolling hills: slopes up to 39 degrees, a fifth of the ground steeper than 31.
inline engine::NavTerrain hillyTerrain(float size, float spacing) {
    engine::NavTerrain t;
    t.width = t.depth = static_cast<int>(size / spacing) + 1;
    t.cellSize = spacing;
    t.heights.resize(static_cast<size_t>(t.width) * t.depth);
    for (int z = 0; z < t.depth; ++z) {
        for (int x = 0; x < t.width; ++x) {
            float wx = x * spacing, wz = z * spacing;
            t.heights[static_cast<size_t>(z) * t.width + x] =
                5.0f * std::sin(wx / 13) * std::cos(wz / 17) + 2.0f * std::sin(wx / 5.3f + wz / 7.1f);
        }
    }
    return t;
}

inline engine::NavTerrain flatTerrain(float size, float spacing = 1.0f) {
    engine::NavTerrain t;
    t.width = t.depth = static_cast<int>(size / spacing) + 1;
    t.cellSize = spacing;
    t.heights.assign(static_cast<size_t>(t.width) * t.depth, 0.0f);
    return t;
}

// Share of the terrain's samples (further than `inset` from its edges, where the mesh keeps an
// agent's radius off the world's end) that have navmesh right above or below them.
inline double groundCoverage(const engine::NavWorld& world, const engine::NavTerrain& t, float inset) {
    int covered = 0, total = 0;
    int margin = static_cast<int>(std::ceil(inset / t.cellSize));
    for (int z = margin; z < t.depth - margin; ++z) {
        for (int x = margin; x < t.width - margin; ++x) {
            engine::Vector3 p = t.sample(x, z);
            auto hit = world.samplePosition(p, 0.5f);
            ++total;
            if (hit && std::abs(hit->position.x - p.x) < 0.01f && std::abs(hit->position.z - p.z) < 0.01f)
                ++covered;
        }
    }
    return total ? static_cast<double>(covered) / total : 0;
}

}  // namespace navtest
