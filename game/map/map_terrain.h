#pragma once
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/nav/nav_geometry.h"
#include "game/map/map_data.h"

/// The map's ground, generated from its data: rolling hills, the level areas flattened, the lake
/// dug out. Heights are sampled on a grid `resolution` metres apart from the map's south-west
/// corner; between samples the ground is the grid's triangles, split as the physics heightfield
/// splits them, so heightAt() is where a player or a ray actually meets the ground.
///
/// The generator uses only exactly rounded arithmetic (no trigonometry, no library powers) and
/// the game is built without fused multiply-add, so a phone makes bit for bit the same heights
/// as the build machine and the navmesh baked there still fits.
class MapTerrain {
public:
    /// Builds the ground of a map that passed MapDataLoader's checks.
    static MapTerrain generate(const MapData& map);

    /// The designed height at a plan point: the smooth surface the samples are taken from.
    float shapeAt(float x, float z) const;
    /// The ground's height at a plan point: the triangles between samples. Points off the map
    /// take the nearest edge's height.
    float heightAt(float x, float z) const;
    /// The ground point under (x, z).
    engine::Vector3 groundAt(float x, float z) const { return {x, heightAt(x, z), z}; }
    /// The water's surface; meaningful when the map has a lake.
    float waterLevel() const { return waterLevel_; }

    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    float spacing() const { return spacing_; }
    /// The south-west corner sample's plan position (its height is heights()[0]).
    engine::Vector3 corner() const { return corner_; }
    /// samplesX * samplesZ heights, row by row along +Z.
    const std::vector<float>& heights() const { return heights_; }
    /// The same grid for the navmesh bake.
    engine::NavTerrain navTerrain() const;

private:
    float hillsAt(float x, float z) const;
    float sample(int x, int z) const { return heights_[static_cast<size_t>(z) * samplesX_ + x]; }

    HillData hills_;
    std::uint32_t seed_ = 0;
    /// Each area with its flattened height.
    std::vector<MapArea> areas_;
    MapLake lake_;
    float bankLevel_ = 0;
    float waterLevel_ = 0;
    int samplesX_ = 0;
    int samplesZ_ = 0;
    float spacing_ = 1;
    engine::Vector3 corner_;
    std::vector<float> heights_;
};
