/*
 * Bakes navigation geometry into Detour tile data, one square tile at a time, by voxelizing it
 * with Recast. The constructor checks the input, finds the common bounds, lays the tile grid over
 * them and lists for each tile the obstacles that can reach it. bakeTile() then reads that shared
 * state without changing it, so several threads may bake different tiles, each with its own
 * context. Within a tile the data goes from solid voxels to open space, regions, contours,
 * polygons and finally one packed buffer, and each stage needs the one before it.
 */
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math/quaternion.h"
#include "engine/nav/nav_detour_internal.h"
#include "engine/nav/nav_tile_baker_internal.h"

namespace engine {

namespace {

// The free function is a template argument, so the deleter stores nothing, and the early returns
// in bakeTile() release whatever was allocated so far.
template <class T, void (*F)(T*)>
struct RecastFree {
    void operator()(T* p) const { F(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast's spans are 13-bit voxel heights.
constexpr int kMaxSpanHeight = RC_SPAN_MAX_HEIGHT;

void grow(Vector3& lo, Vector3& hi, Vector3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

// Starts inside out, so the first point given to grow() sets both corners; a box that was never
// grown counts as empty.
struct Box3 {
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Vector3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
               -std::numeric_limits<float>::max()};
    bool empty() const { return lo.x > hi.x; }
};

// Half extents of 3 and 4 give a radius of 5, which holds the footprint at any yaw.
Box3 boundsOf(const NavBox& b) {
    // The turned footprint fits in a square of the half diagonal.
    float r = std::sqrt(b.halfExtents.x * b.halfExtents.x + b.halfExtents.z * b.halfExtents.z);
    return {b.center - Vector3(r, b.halfExtents.y, r), b.center + Vector3(r, b.halfExtents.y, r)};
}
Box3 boundsOf(const NavCylinder& c) {
    return {c.base - Vector3(c.radius, 0, c.radius), c.base + Vector3(c.radius, c.height, c.radius)};
}
Box3 boundsOf(const NavTriangleMesh& m) {
    Box3 b;
    for (Vector3 v : m.vertices) grow(b.lo, b.hi, v);
    return b;
}
// Missing terrain gives an empty box, not an error. The far edge lies at the last sample: 5
// samples 2 m apart cover 8 m, not 10.
Box3 boundsOf(const NavTerrain& t) {
    if (t.width < 2 || t.depth < 2 || t.heights.empty()) return {};
    auto [lowest, highest] = std::minmax_element(t.heights.begin(), t.heights.end());
    return {t.origin + Vector3(0, *lowest, 0),
            t.origin + Vector3((t.width - 1) * t.cellSize, *highest, (t.depth - 1) * t.cellSize)};
}

std::string checkInput(const NavGeometry& g, const NavBakeSettings& s) {
    const NavTerrain& t = g.terrain;
    // Terrain is optional, but a single positive dimension counts as terrain and must then pass
    // the checks below.
    bool hasTerrain = t.width > 0 || t.depth > 0;
    if (hasTerrain && (t.width < 2 || t.depth < 2 || t.cellSize <= 0)) {
        return "terrain needs at least 2 x 2 samples and a positive cell size";
    }
    if (hasTerrain && t.heights.size() != static_cast<size_t>(t.width) * t.depth) {
        return "terrain has " + std::to_string(t.heights.size()) + " heights for " + std::to_string(t.width) +
               " x " + std::to_string(t.depth) + " samples";
    }
    for (const NavTriangleMesh& m : g.meshes) {
        if (m.indices.size() % 3 != 0) return "a triangle mesh's index count is not a multiple of 3";
        // Recast reads vertices through these indices without checking them, so a bad one has to
        // be stopped here.
        for (int i : m.indices) {
            if (i < 0 || static_cast<size_t>(i) >= m.vertices.size())
                return "a triangle mesh index is out of range";
        }
    }
    if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0 || s.agentRadius < 0 || s.tileSize < 8) {
        return "bake settings need positive cell sizes and agent height, and tiles of at least 8 cells";
    }
    if (s.detailSampleDistance < s.cellSize || s.detailMaxError <= 0) {
        return "bake settings need a detail sample distance of at least a cell and a positive detail error";
    }
    return {};
}

// Rounds down and stays in the span range: 1.3 m above the base with 0.5 m voxels is voxel 2.
int toVoxel(float y, float base, float cellHeight) {
    return std::clamp(static_cast<int>(std::floor((y - base) / cellHeight)), 0, kMaxSpanHeight);
}

// The heightfield cells whose centres fall inside a shape are filled from its bottom to its top:
// a solid column, so nothing inside a rock or trunk can count as open ground.
template <class Inside>
bool addSolid(rcContext& ctx, rcHeightfield& hf, const Box3& bounds, bool walkable, int mergeClimb,
              Inside inside) {
    // The cell range is cut to the heightfield, border included. A shape wholly outside gets a
    // first cell beyond its last, so the loops below do nothing.
    int x0 = std::max(0, static_cast<int>(std::floor((bounds.lo.x - hf.bmin[0]) / hf.cs)));
    int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((bounds.hi.x - hf.bmin[0]) / hf.cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((bounds.lo.z - hf.bmin[2]) / hf.cs)));
    int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((bounds.hi.z - hf.bmin[2]) / hf.cs)));
    // The bottom rounds down and the top up, so a partly filled voxel counts as solid: with 0.2 m
    // voxels, a shape from 0.5 m to 0.7 m fills voxels 2 to 4, the upper bound excluded.
    auto smin = static_cast<unsigned short>(toVoxel(bounds.lo.y, hf.bmin[1], hf.ch));
    auto smax = static_cast<unsigned short>(
        std::clamp(static_cast<int>(std::ceil((bounds.hi.y - hf.bmin[1]) / hf.ch)), 0, kMaxSpanHeight));
    // A shape with no height left after rounding and clamping adds nothing, which is not a
    // failure.
    if (smax <= smin) return true;
    unsigned char area = walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            float cx = hf.bmin[0] + (x + 0.5f) * hf.cs;
            float cz = hf.bmin[2] + (z + 0.5f) * hf.cs;
            if (!inside(cx, cz)) continue;
            if (!rcAddSpan(&ctx, hf, x, z, smin, smax, area, mergeClimb)) return false;
        }
    }
    return true;
}

bool addBox(rcContext& ctx, rcHeightfield& hf, const NavBox& b, int mergeClimb) {
    // Undoing the yaw brings a cell centre into the box's own axes, where the test is a plain
    // comparison with the half extents. Height plays no part, as addSolid() fills the whole
    // column.
    Quaternion toLocal = Quaternion::euler(0, b.yawDegrees, 0).inverse();
    // A box thinner than a cell still fills the cell its centre lies in.
    float halfCell = hf.cs * 0.5f;
    float hx = std::max(b.halfExtents.x, halfCell), hz = std::max(b.halfExtents.z, halfCell);
    Box3 bounds = boundsOf(b);
    return addSolid(ctx, hf, bounds, b.walkable, mergeClimb, [&](float x, float z) {
        Vector3 local = toLocal * Vector3(x - b.center.x, 0, z - b.center.z);
        return std::abs(local.x) <= hx && std::abs(local.z) <= hz;
    });
}

bool addCylinder(rcContext& ctx, rcHeightfield& hf, const NavCylinder& c, int mergeClimb) {
    float r = std::max(c.radius, hf.cs * 0.5f);
    return addSolid(ctx, hf, boundsOf(c), c.walkable, mergeClimb, [&](float x, float z) {
        float dx = x - c.base.x, dz = z - c.base.z;
        return dx * dx + dz * dz <= r * r;
    });
}

// Flat arrays in the layout Recast takes: three floats per vertex, three indices per triangle and
// one area per triangle, which rasterize() fills in.
struct TriangleSoup {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
};

// The terrain samples under the tile (with its border), two triangles per grid square, wound so
// that Recast's normal of an upward face points up.
TriangleSoup terrainUnder(const NavTerrain& t, const float* bmin, const float* bmax) {
    TriangleSoup soup;
    // Without terrain the count and the cell size may be 0, which the clamp and the division below
    // cannot take.
    if (t.width < 2) return soup;
    auto index = [&](float world, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((world - origin) / t.cellSize)), 0, count - 1);
    };
    // One sample more than the one at or before the far edge, so the last square is covered too:
    // samples 2 m apart and a tile from 3 m to 9 m give samples 1 to 5, which span 2 m to 10 m.
    int x0 = index(bmin[0], t.origin.x, t.width),
        x1 = std::min(t.width - 1, index(bmax[0], t.origin.x, t.width) + 1);
    int z0 = index(bmin[2], t.origin.z, t.depth),
        z1 = std::min(t.depth - 1, index(bmax[2], t.origin.z, t.depth) + 1);
    // A tile wholly past the terrain's far edge clamps both ends to the last sample, which leaves
    // no square.
    if (x1 <= x0 || z1 <= z0) return soup;
    int w = x1 - x0 + 1;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            Vector3 p = t.sample(x, z);
            soup.vertices.insert(soup.vertices.end(), {p.x, p.y, p.z});
        }
    }
    for (int z = 0; z < z1 - z0; ++z) {
        for (int x = 0; x < x1 - x0; ++x) {
            // Indices count within the copied samples, not the whole terrain. With w = 5, the
            // square at x 2, z 1 has corners 7, 8, 12 and 13 and gives triangles 7,12,8 and
            // 8,12,13.
            int a = z * w + x, b = a + 1, c = a + w, d = c + 1;
            soup.triangles.insert(soup.triangles.end(), {a, c, b, b, c, d});
        }
    }
    return soup;
}

TriangleSoup meshSoup(const NavTriangleMesh& m) {
    TriangleSoup soup;
    for (Vector3 v : m.vertices) soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
    soup.triangles = m.indices;
    return soup;
}

bool rasterize(rcContext& ctx, rcHeightfield& hf, TriangleSoup& soup, bool walkable, float maxSlope,
               int mergeClimb) {
    int nt = static_cast<int>(soup.triangles.size() / 3);
    int nv = static_cast<int>(soup.vertices.size() / 3);
    if (nt == 0) return true;
    // Recast marks the triangles within the slope limit and leaves the rest as they are, so the
    // areas must start as unwalkable. Unwalkable triangles are still rasterized, as they take up
    // space.
    soup.areas.assign(nt, RC_NULL_AREA);
    if (walkable) {
        rcMarkWalkableTriangles(&ctx, maxSlope, soup.vertices.data(), nv, soup.triangles.data(), nt,
                                soup.areas.data());
    }
    return rcRasterizeTriangles(&ctx, soup.vertices.data(), nv, soup.triangles.data(), soup.areas.data(), nt,
                                hf, mergeClimb);
}

}  // namespace

// dtCreateNavMeshData allocates with dtAlloc, so the buffer needs Detour's own free.
void DetourTileData::Free::operator()(unsigned char* data) const {
    dtFree(data);
}

// Success is told by an empty error. After a failure the tile grid has not been set up, so the
// baker must not be used.
NavTileBaker::NavTileBaker(const NavGeometry& geometry, const NavBakeSettings& settings, std::string& error)
    : geometry_(geometry), settings_(settings) {
    error = checkInput(geometry, settings);
    if (!error.empty()) return;
    Box3 all = boundsOf(geometry.terrain);
    auto add = [&](const Box3& b) {
        // Growing by an empty box would stretch the bounds to the largest float values.
        if (b.empty()) return;
        grow(all.lo, all.hi, b.lo);
        grow(all.lo, all.hi, b.hi);
    };
    for (const NavBox& b : geometry.boxes) add(boundsOf(b));
    for (const NavCylinder& c : geometry.cylinders) add(boundsOf(c));
    for (const NavTriangleMesh& m : geometry.meshes) add(boundsOf(m));
    if (all.empty()) {
        error = "there is no geometry to bake";
        return;
    }
    // Headroom above the highest ground, so agents standing there still fit under the grid's top.
    all.hi.y += settings.agentHeight;
    // Checked once here so that the clamps to the span range do not flatten high ground: with 0.2
    // m voxels the limit is about 1638 m, agent headroom included.
    if ((all.hi.y - all.lo.y) / settings.cellHeight >= kMaxSpanHeight) {
        error = "the geometry is too tall for the cell height";
        return;
    }
    boundsMin_ = all.lo;
    boundsMax_ = all.hi;
    float tileSide = tileWorldSize();
    // Rounded up, so the last tile may reach past the geometry: 130 m with 32 m tiles takes 5.
    // Geometry with no width still gets one tile.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((all.hi.x - all.lo.x) / tileSide)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((all.hi.z - all.lo.z) / tileSide)));
    // The border must be wider than the erosion, which works inwards from the heightfield's edge:
    // a 0.5 m radius on 0.2 m cells gives 3 + 3 = 6 cells. It has to be set before the sorting
    // below, which reads it.
    borderCells_ = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + 3;
    sortObstaclesIntoTiles();
}

template <class Add>
void NavTileBaker::forTilesTouching(Vector3 lo, Vector3 hi, Add add) {
    float tileSide = tileWorldSize(), border = borderCells_ * settings_.cellSize;
    auto tile = [&](float world, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((world - origin) / tileSide)), 0, count - 1);
    };
    int x0 = tile(lo.x - border, boundsMin_.x, tilesX_), x1 = tile(hi.x + border, boundsMin_.x, tilesX_);
    int z0 = tile(lo.z - border, boundsMin_.z, tilesZ_), z1 = tile(hi.z + border, boundsMin_.z, tilesZ_);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) add(contents_[static_cast<size_t>(z) * tilesX_ + x]);
    }
}

// Stores indices into the geometry, not copies, so its lists must stay unchanged until the last
// tile is baked. Terrain is not sorted, as terrainUnder() cuts it by position.
void NavTileBaker::sortObstaclesIntoTiles() {
    contents_.assign(static_cast<size_t>(tilesX_) * tilesZ_, {});
    for (int i = 0; i < static_cast<int>(geometry_.boxes.size()); ++i) {
        Box3 b = boundsOf(geometry_.boxes[i]);
        forTilesTouching(b.lo, b.hi, [&](TileContents& t) { t.boxes.push_back(i); });
    }
    for (int i = 0; i < static_cast<int>(geometry_.cylinders.size()); ++i) {
        Box3 b = boundsOf(geometry_.cylinders[i]);
        forTilesTouching(b.lo, b.hi, [&](TileContents& t) { t.cylinders.push_back(i); });
    }
    for (int i = 0; i < static_cast<int>(geometry_.meshes.size()); ++i) {
        Box3 b = boundsOf(geometry_.meshes[i]);
        // A mesh without vertices has inside-out bounds, whose huge values would not fit an int.
        if (!b.empty()) forTilesTouching(b.lo, b.hi, [&](TileContents& t) { t.meshes.push_back(i); });
    }
}

// An empty result means two things: with error set, a step failed; with error untouched, the tile
// has nothing to walk on. error is not cleared here, so the caller must pass an empty string.
DetourTileData NavTileBaker::bakeTile(int tx, int tz, rcContext& ctx, std::string& error) const {
    const NavBakeSettings& s = settings_;
    const TileContents& contents = contents_[static_cast<size_t>(tz) * tilesX_ + tx];
    auto fail = [&](const char* step) {
        error = "tile " + std::to_string(tx) + "," + std::to_string(tz) + ": " + step + " failed";
        return DetourTileData{};
    };

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding goes against the agent, so the mesh never promises more than it can do: a height of
    // 1.7 m in 0.2 m voxels becomes 9, and a climb of 0.5 m becomes 2. The radius rounds up like
    // the height.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    cfg.minRegionArea = s.minRegionArea;
    cfg.mergeRegionArea = s.mergeRegionArea;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = borderCells_;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailMaxError;
    float tileSide = tileWorldSize(), border = cfg.borderSize * cfg.cs;
    // The grid starts a border before the tile and ends one after it: tile 1 with 32 m sides and a
    // 1.2 m border covers 30.8 m to 65.2 m from the map's edge.
    cfg.bmin[0] = boundsMin_.x + tx * tileSide - border;
    // The same base height in all tiles keeps voxel heights equal on both sides of a tile edge.
    cfg.bmin[1] = boundsMin_.y;
    cfg.bmin[2] = boundsMin_.z + tz * tileSide - border;
    cfg.bmax[0] = boundsMin_.x + (tx + 1) * tileSide + border;
    cfg.bmax[1] = boundsMax_.y;
    cfg.bmax[2] = boundsMin_.z + (tz + 1) * tileSide + border;

    Heightfield solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("heightfield");
    }
    TriangleSoup ground = terrainUnder(geometry_.terrain, cfg.bmin, cfg.bmax);
    if (!rasterize(ctx, *solid, ground, true, cfg.walkableSlopeAngle, cfg.walkableClimb))
        return fail("terrain");
    for (int i : contents.meshes) {
        TriangleSoup soup = meshSoup(geometry_.meshes[i]);
        if (!rasterize(ctx, *solid, soup, geometry_.meshes[i].walkable, cfg.walkableSlopeAngle,
                       cfg.walkableClimb)) {
            return fail("mesh");
        }
    }
    // Low obstacles become steps here; solids are added after it so that a rock no taller than a
    // step still blocks unless it is marked walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    for (int i : contents.boxes) {
        if (!addBox(ctx, *solid, geometry_.boxes[i], cfg.walkableClimb)) return fail("box");
    }
    for (int i : contents.cylinders) {
        if (!addCylinder(ctx, *solid, geometry_.cylinders[i], cfg.walkableClimb)) return fail("cylinder");
    }
    // These filters look at drops beside a span and headroom above it, so they run after the boxes
    // and cylinders have been added.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return fail("compact heightfield");
    }
    // The later steps work on the compact form, so the voxels' memory is given back early; each
    // worker holds its own.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so an agent can be treated as a point on
    // the finished mesh.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
    // rcBuildRegions needs this distance field. It also keeps the border out of the regions, so
    // polygons stop at the tile's edge.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions");

    Contours contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("contours");
    }
    if (contours->nconts == 0) return {};
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return fail("polygons");
    DetailMesh detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return fail("detail mesh");
    }
    if (polys->npolys == 0) return {};
    // Detour's vertex indices are 16 bits wide and 0xffff is reserved, so a larger tile cannot be
    // stored.
    if (polys->nverts >= 0xffff) return fail("vertex count");

    // Recast leaves new polygons' flags at 0, which every Detour filter rejects: mark them.
    for (int i = 0; i < polys->npolys; ++i) {
        bool walkable = polys->areas[i] == RC_WALKABLE_AREA;
        polys->areas[i] = walkable ? kNavGroundArea : RC_NULL_AREA;
        polys->flags[i] = walkable ? kNavWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    // Vertices are still in voxel units; Detour turns them into world positions with bmin, cs and
    // ch below.
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // The agent's sizes go in as metres here, not as the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // Taken from the polygon mesh, whose bounds no longer include the border, unlike those in cfg.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // The result is a buffer of its own, so the Recast objects it was built from may be freed on
    // return.
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("tile data");
    DetourTileData out;
    out.data.reset(data);
    out.size = size;
    // NavMesh::bake() compares this with the number of polygons a reference can address.
    out.polygons = polys->npolys;
    return out;
}

}  // namespace engine
