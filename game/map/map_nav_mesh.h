#pragma once
#include <filesystem>
#include <memory>

#include "engine/nav/nav_mesh.h"
#include "game/map/game_map.h"

/// Where the map's navmesh comes from when a scene loads.
struct MapNavMeshSource {
    /// The mesh baked with the build (antler-bake); empty for none.
    std::filesystem::path bakedFile;
    /// Where a mesh baked on the device is kept for the next load; empty: bake without keeping.
    std::filesystem::path cacheFolder;
};

/// Finds the navmesh for a map: the baked file when it was baked from this very map, else (with
/// a warning, since a bake on a phone takes seconds) a bake on the spot through the cache, so a
/// missing or stale file never leaves the deer without ground to walk on. Thread-safe: the
/// gameplay scene runs it in its prepare step.
class MapNavMesh {
public:
    /// The file antler-bake writes during the build; empty when the build made none.
    static std::filesystem::path builtFile();
    /// The mesh, or null (with the reason logged as an error) only when even a bake fails.
    static std::shared_ptr<const engine::NavMesh> load(const GameMap& map, const MapNavMeshSource& source);
    /// As load(), but found once a process for the same map and source (while the baked file
    /// keeps its size and time of writing): the scene's restart and next level reuse the mesh.
    static std::shared_ptr<const engine::NavMesh> shared(const std::shared_ptr<const GameMap>& map, const MapNavMeshSource& source);
};
