#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_bake_settings.h"
#include "engine/nav/nav_geometry.h"

class rcContext;

namespace engine {

/// Detour tile data as made by dtCreateNavMeshData; freed with dtFree unless handed to a mesh.
struct DetourTileData {
    struct Free {
        void operator()(unsigned char* data) const;
    };
    std::unique_ptr<unsigned char, Free> data;
    int size = 0;
    int polygons = 0;
};

/// Splits the geometry's bounds into square tiles and bakes one tile at a time through Recast.
/// bakeTile only reads the baker, so tiles may be baked on several threads at once, each with
/// its own rcContext.
class NavTileBaker {
  public:
    /// Prepares the grid and sorts the obstacles into the tiles they touch. error is set (and
    /// tilesX() is 0) when the geometry or the settings are unusable.
    NavTileBaker(const NavGeometry& geometry, const NavBakeSettings& settings, std::string& error);

    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }
    /// World corner of the tile grid and the side of a tile in metres.
    Vector3 origin() const { return boundsMin_; }
    float tileWorldSize() const { return settings_.tileSize * settings_.cellSize; }

    /// Bakes tile (x, z). An empty tile (nothing walkable) gives data == nullptr and no error;
    /// a failed step gives nullptr and sets error.
    DetourTileData bakeTile(int x, int z, rcContext& context, std::string& error) const;

  private:
    struct TileContents {
        std::vector<int> boxes, cylinders, meshes;
    };
    void sortObstaclesIntoTiles();
    template <class Add>
    void forTilesTouching(Vector3 lo, Vector3 hi, Add add);

    const NavGeometry& geometry_;
    NavBakeSettings settings_;
    Vector3 boundsMin_, boundsMax_;
    int tilesX_ = 0, tilesZ_ = 0;
    int borderCells_ = 0;
    std::vector<TileContents> contents_;
};

}  // namespace engine
