#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"

class dtNavMesh;

namespace engine {

/// A tiled navigation mesh: the walkable surface agents plan and move on. Baked from plain
/// geometry or loaded from a blob saved earlier. Immutable once made, so one mesh can be shared
/// by worlds and read from any thread; baking and loading touch no global state and may run on
/// a worker thread (a scene's prepare step).
class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Bakes the geometry into a mesh, tiles on settings.threads threads. Takes seconds for a
    /// large map: do it in a tool or a cache, not in a scene build. Returns nullptr and sets
    /// error when the input is unusable or the map has too many tiles or polygons per tile for
    /// 32-bit polygon references.
    static std::unique_ptr<NavMesh> bake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                         std::string& error);
    /// The mesh as a self-contained blob (our header, then each tile's Detour data).
    std::vector<std::uint8_t> serialize() const;
    /// A mesh from a blob made by serialize(). Returns nullptr and sets error for a blob that is
    /// truncated, corrupt, from another format version or for another build of the library;
    /// never reads outside the blob.
    static std::unique_ptr<NavMesh> deserialize(std::span<const std::uint8_t> blob, std::string& error);
    /// serialize() written to a file (through a temporary, so a failed write leaves the old file).
    bool saveFile(const std::filesystem::path& path, std::string& error) const;
    /// deserialize() of a file's contents, unpacked first when it is packed (PackedFile: the web
    /// build's copy); error names the file.
    static std::unique_ptr<NavMesh> loadFile(const std::filesystem::path& path, std::string& error);
    /// The cached mesh at cachePath when it was baked from this very geometry and these
    /// settings; otherwise bakes, writes the cache (a failed write is logged, not fatal) and
    /// returns the new mesh. Returns nullptr and sets error only when the bake fails.
    static std::unique_ptr<NavMesh> loadOrBake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                               const std::filesystem::path& cachePath, std::string& error);
    /// A fingerprint of geometry and settings; a mesh remembers the one it was baked from.
    static std::uint64_t sourceKey(const NavGeometry& geometry, const NavBakeSettings& settings);

    std::uint64_t bakedFromKey() const { return sourceKey_; }
    /// The agent size the mesh was baked for, in metres.
    float agentRadius() const { return agentRadius_; }
    float agentHeight() const { return agentHeight_; }
    int tileCount() const;
    int polygonCount() const;
    /// The underlying Detour mesh, for the navigation world and for benchmarks that compare with
    /// the raw library. Never null.
    dtNavMesh* detour() const { return mesh_.get(); }

  private:
    struct DetourMeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    NavMesh() = default;

    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh_;
    std::uint64_t sourceKey_ = 0;
    float agentRadius_ = 0;
    float agentHeight_ = 0;
};

}  // namespace engine
