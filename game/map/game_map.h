#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math/vector3.h"
#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"
#include "game/map/map_data.h"
#include "game/map/map_scenery.h"
#include "game/map/map_terrain.h"

/// The game's one wooded map, generated from its data: the ground, the scenery on it and the
/// geometry its navmesh is baked from. The scene, the baker and the tests all build it through
/// here, so they agree on every tree. Immutable once made; thread-safe to read.
class GameMap {
public:
    /// Generates the map from data that passed MapDataLoader's checks.
    static std::shared_ptr<const GameMap> generate(MapData data);
    /// Reads and generates a map file; null with `error` set ("<file>: <field>: <what>") when the
    /// file is missing or faulty.
    static std::shared_ptr<const GameMap> load(const std::filesystem::path& file, std::string& error);
    /// As load(), but made once a process: the same map again while the file keeps its size and
    /// time of writing, so a restart or the next level costs no generation. Thread-safe.
    static std::shared_ptr<const GameMap> shared(const std::filesystem::path& file, std::string& error);
    /// An open, level, treeless field of the usual size: what a scene stands on when the map file
    /// cannot be read, so the game goes on (and says why in the log).
    static std::shared_ptr<const GameMap> openField();

    const MapData& data() const { return data_; }
    const MapTerrain& terrain() const { return terrain_; }
    const MapScenery& scenery() const { return scenery_; }

    /// The ground's height at (x, z), in metres: where a deer or a marker placed there stands.
    float groundHeight(float x, float z) const { return terrain_.heightAt(x, z); }
    /// The centre of a level's area on the ground; the map's centre for an index out of range.
    engine::Vector3 areaCentre(int level) const;

    /// The terrain, trunks and rocks as navmesh input (bushes are walked through; the lake is a
    /// solid column agents walk round).
    engine::NavGeometry navGeometry() const;
    /// The map's bake settings with the given number of bake threads (0: every hardware thread).
    engine::NavBakeSettings navBakeSettings(int threads = 0) const;

private:
    MapData data_;
    MapTerrain terrain_;
    MapScenery scenery_;
};
