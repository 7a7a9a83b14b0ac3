/*
 * Finds a map's navmesh by trying the cheapest source first. shared() answers from the one mesh it
 * remembers and calls load() on a miss. load() takes the baked file if its key fits the map's
 * geometry and bake settings, and otherwise hands both to bakeHere().
 */
#include "game/map/map_nav_mesh.h"

#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace {

std::shared_ptr<const engine::NavMesh> bakeHere(const engine::NavGeometry& geometry, const engine::NavBakeSettings& settings,
                                                const std::filesystem::path& cacheFolder) {
    std::string error;
    std::unique_ptr<engine::NavMesh> mesh =
        cacheFolder.empty() ? engine::NavMesh::bake(geometry, settings, error)
                            : engine::NavMesh::loadOrBake(geometry, settings, cacheFolder / "map.navmesh", error);
    if (!mesh) engine::Log::error("the map's navmesh could not be baked: " + error);
    return mesh;
}

}  // namespace

std::filesystem::path MapNavMesh::builtFile() {
#ifdef ANTLER_NAVMESH_FILE
    return ANTLER_NAVMESH_FILE;
#else
    return {};
#endif
}

std::shared_ptr<const engine::NavMesh> MapNavMesh::load(const GameMap& map, const MapNavMeshSource& source) {
    const engine::NavGeometry geometry = map.navGeometry();
    const engine::NavBakeSettings settings = map.navBakeSettings();
    std::string why = "no baked navmesh file was given";
    if (!source.bakedFile.empty()) {
        std::string error;
        std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::loadFile(source.bakedFile, error);
        // The key covers geometry and settings, so a file that reads well but came from other
        // input is refused here and falls through to the bake.
        if (mesh && mesh->bakedFromKey() == engine::NavMesh::sourceKey(geometry, settings)) return mesh;
        why = source.bakedFile.string() + (mesh ? " was baked from another map" : ": " + error);
    }
    engine::Log::warning("navmesh: " + why + "; baking on this device" +
                         (source.cacheFolder.empty() ? std::string() : " (cached in " + source.cacheFolder.string() + ")"));
    return bakeHere(geometry, settings, source.cacheFolder);
}

std::shared_ptr<const engine::NavMesh> MapNavMesh::shared(const std::shared_ptr<const GameMap>& map, const MapNavMeshSource& source) {
    struct Found {
        std::shared_ptr<const GameMap> map;
        std::filesystem::path bakedFile, cacheFolder;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        std::shared_ptr<const engine::NavMesh> mesh;
    };
    static std::mutex mutex;
    static Found last;
    std::error_code ec;
    std::filesystem::file_time_type written{};
    std::uintmax_t size = 0;
    if (!source.bakedFile.empty()) {
        // Stamped before the load: if the file is replaced meanwhile, the older stamp is
        // remembered and the next call loads again.
        written = std::filesystem::last_write_time(source.bakedFile, ec);
        if (!ec) size = std::filesystem::file_size(source.bakedFile, ec);
    }
    // Held through load(), so a second thread asking during a slow bake waits and then reuses its
    // mesh.
    std::lock_guard lock(mutex);
    // Maps are compared by pointer, so an equal map in another object misses. The remembered
    // shared_ptr keeps that address from being reused.
    if (!ec && last.mesh && last.map == map && last.bakedFile == source.bakedFile && last.cacheFolder == source.cacheFolder &&
        last.written == written && last.size == size) {
        return last.mesh;
    }
    std::shared_ptr<const engine::NavMesh> mesh = load(*map, source);
    // A failed load or an unreadable stamp leaves the previous entry in place, and the next such
    // call tries afresh.
    if (mesh && !ec) last = {map, source.bakedFile, source.cacheFolder, written, size, mesh};
    return mesh;
}
