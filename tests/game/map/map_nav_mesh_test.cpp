/*
 * Checks that the navmesh file made by the build belongs to the game's map, covers its walkable
 * ground and joins its level areas, and that a mesh is baked on the spot when the file is missing
 * or stale. The suite loads the file once, and each test queries it through a navigation world of
 * its own. For coverage, WalkableGround works out from the scenery and the ground heights where an
 * agent could stand, and the mesh is then sampled at those points. The last two tests go through
 * MapNavMesh and tell from the mesh's key, the log and pointer identity which mesh came back.
 */
#include "game/map/map_nav_mesh.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/nav/nav_world.h"
#include "game/map/real_map.h"

using engine::Vector2;
using engine::Vector3;
using maptest::realMap;

namespace {

/// The navmesh the build baked, on a navigation world to query it.
class MapNavMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        baked = engine::NavMesh::loadFile(ANTLER_NAVMESH_FILE, error);
        ASSERT_TRUE(baked) << error;
    }
    // The static pointer would otherwise hold the mesh until the program exits.
    static void TearDownTestSuite() { baked.reset(); }
    void SetUp() override { world.setNavMesh(baked); }

    inline static std::shared_ptr<const engine::NavMesh> baked;
    engine::NavWorld world;
};

}  // namespace

TEST_F(MapNavMeshTest, TheBakedFileIsTheMapsAndMatchesAFreshBake) {
    const GameMap& map = realMap();
    const engine::NavGeometry geometry = map.navGeometry();
    // The key covers both geometry and bake settings, so a file baked from an older map or with
    // other settings fails here even if its polygon and tile counts happen to match.
    EXPECT_EQ(baked->bakedFromKey(), engine::NavMesh::sourceKey(geometry, map.navBakeSettings()));
    std::string error;
    auto fresh = engine::NavMesh::bake(geometry, map.navBakeSettings(), error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->polygonCount(), baked->polygonCount());
    EXPECT_EQ(fresh->tileCount(), baked->tileCount());
}

TEST_F(MapNavMeshTest, EveryAreaCentreIsOnTheMeshAndReachableFromLevelZeros) {
    const GameMap& map = realMap();
    for (int level = 0; level < static_cast<int>(map.data().areas.size()); ++level) {
        const Vector3 centre = map.areaCentre(level);
        auto hit = world.samplePosition(centre, 0.3f);
        ASSERT_TRUE(hit) << "area " << level;
        // A hit on a surface above or below the area would still be a hit, so the height is
        // compared as well.
        EXPECT_LT(std::abs(hit->position.y - centre.y), 0.25f) << "area " << level;
        const std::vector<Vector3> path = world.findPath(map.areaCentre(0), centre);
        ASSERT_FALSE(path.empty()) << "area " << level;
        // A path that is not empty may still stop short of its goal, so its last point must lie
        // within 0.1 of the sampled centre.
        EXPECT_LT(Vector3::distance(path.back(), hit->position), 0.1f) << "area " << level << " is cut off";
    }
}

/// The map's walkable ground on a grid of points `step` metres apart: no trunk, rock or water
/// within an agent's radius (plus a voxel either side for the bake's rounding), not steeper than
/// the agents climb, not at the edge.
class WalkableGround {
public:
    // The grid sizes, blocked_ and keep_ must be set before the first block() call, which reads
    // all of them. A side of 100 with a step of 1.7 gives 58 + 1 = 59 points, the last one 98.6
    // from the corner.
    WalkableGround(const GameMap& map, float step) : map_(map), step_(step) {
        const Vector2 size = map.data().size;
        columns_ = static_cast<int>(size.x / step) + 1;
        rows_ = static_cast<int>(size.y / step) + 1;
        blocked_.assign(static_cast<size_t>(columns_) * rows_, false);
        const engine::NavBakeSettings s = map.navBakeSettings();
        keep_ = s.agentRadius + 2 * s.cellSize;
        for (const MapTree& t : map.scenery().trees) block({t.position.x, t.position.z}, t.trunkRadius);
        for (const MapRock& r : map.scenery().rocks) {
            // A rock counts as the circle through its footprint's corners, so its rotation does
            // not matter: half extents 3 and 4 block a radius of 5.
            block({r.position.x, r.position.z}, std::sqrt(r.halfExtents.x * r.halfExtents.x + r.halfExtents.z * r.halfExtents.z));
        }
        if (map.data().lake.present) block(map.data().lake.centre, map.data().lake.radius);
    }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The map is centred on the origin, so point (0, 0) is at minus half its size. The y of these
    // 2D points is the world's z.
    Vector2 point(int x, int z) const { return corner() + Vector2{static_cast<float>(x), static_cast<float>(z)} * step_; }
    bool walkable(int x, int z) const {
        if (blocked_[static_cast<size_t>(z) * columns_ + x]) return false;
        const Vector2 p = point(x, z), half = map_.data().size * 0.5f;
        if (std::abs(p.x) > half.x - keep_ || std::abs(p.y) > half.y - keep_) return false;
        // The slope comes from the height differences across one metre along x and z. Differences
        // of 0.6 and 0.8 combine to a rise of 1 over 1 metre, which is 45 degrees.
        const float d = 0.5f, dx = map_.groundHeight(p.x + d, p.y) - map_.groundHeight(p.x - d, p.y),
                    dz = map_.groundHeight(p.x, p.y + d) - map_.groundHeight(p.x, p.y - d);
        return std::atan(std::sqrt(dx * dx + dz * dz) / (2 * d)) * 57.29578f < map_.navBakeSettings().maxSlope;
    }

private:
    Vector2 corner() const { return map_.data().size * -0.5f; }
    // Scans only the grid points around the circle. With the corner at -50, a centre at 0, a reach
    // of 2 and a step of 1.7, the scan starts at index 28 (-52 + 50 = 48 / 1.7), just outside the
    // circle. The clamp to 0 handles circles that overhang the edge.
    void block(Vector2 centre, float radius) {
        const float reach = radius + keep_;
        const int x0 = std::max(0, static_cast<int>((centre.x - reach - corner().x) / step_));
        const int z0 = std::max(0, static_cast<int>((centre.y - reach - corner().y) / step_));
        for (int z = z0; z < rows_ && point(0, z).y <= centre.y + reach; ++z) {
            for (int x = x0; x < columns_ && point(x, 0).x <= centre.x + reach; ++x) {
                if ((point(x, z) - centre).magnitude() < reach) blocked_[static_cast<size_t>(z) * columns_ + x] = true;
            }
        }
    }

    // Held by reference, so the map must outlive this object.
    const GameMap& map_;
    float step_;
    float keep_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<bool> blocked_;
};

TEST_F(MapNavMeshTest, CoversMoreThan97PercentOfTheWalkableGround) {
    const GameMap& map = realMap();
    const WalkableGround ground(map, 1.7f);
    int covered = 0, total = 0;
    for (int z = 0; z < ground.rows(); ++z) {
        for (int x = 0; x < ground.columns(); ++x) {
            if (!ground.walkable(x, z)) continue;
            const Vector2 p = ground.point(x, z);
            auto hit = world.samplePosition(map.terrain().groundAt(p.x, p.y), 0.5f);
            ++total;
            // Sampling may snap to a polygon nearby, so a point counts only if the hit stays
            // within a centimetre of it in x and z.
            covered += hit && std::abs(hit->position.x - p.x) < 0.01f && std::abs(hit->position.z - p.y) < 0.01f;
        }
    }
    // Keeps the ratio from resting on a handful of points, and the division below from a zero
    // total.
    ASSERT_GT(total, 50000);
    const double coverage = static_cast<double>(covered) / total;
    EXPECT_GT(coverage, 0.97) << covered << " of " << total;
    std::printf("navmesh coverage of the walkable ground: %.2f %% of %d points\n", coverage * 100, total);
}

TEST_F(MapNavMeshTest, AMissingOrStaleFileIsBakedOnTheSpotWithAWarning) {
    const GameMap& map = realMap();
    // A folder of this run's own: other builds' test runs may share the temporary folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "map-nav-cache-XXXXXX").string();
    // mkdtemp writes the final name into pattern itself, so the folder path can be taken from it
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path stale = folder / "stale.navmesh";
    std::string error;
    auto field = GameMap::openField();
    // A valid mesh of the open field: it loads, but its key is not that of the game's map.
    ASSERT_TRUE(engine::NavMesh::bake(field->navGeometry(), field->navBakeSettings(), error)->saveFile(stale, error));

    struct Case {
        const char* name;
        MapNavMeshSource source;
        const char* warning;
    };
    const Case cases[] = {
        {"the built file", {ANTLER_NAVMESH_FILE, {}}, nullptr},
        {"no file given", {{}, {}}, "no baked navmesh file was given; baking on this device"},
        {"a missing file", {folder / "missing.navmesh", folder}, "missing.navmesh: "},
        {"another map's mesh", {stale, {}}, "stale.navmesh was baked from another map"},
    };
    const std::uint64_t key = engine::NavMesh::sourceKey(map.navGeometry(), map.navBakeSettings());
    for (const Case& c : cases) {
        // A new capture for each case, so that one case's warnings are not counted in the next.
        engine::LogCapture log;
        auto mesh = MapNavMesh::load(map, c.source);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_EQ(mesh->bakedFromKey(), key) << c.name;
        if (c.warning) {
            EXPECT_TRUE(log.containsFragment(engine::LogLevel::Warning, c.warning)) << c.name;
        } else {
            EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << c.name;
        }
    }
    // Only the missing-file case names a folder to keep a bake in, so this file comes from that
    // case.
    EXPECT_TRUE(std::filesystem::exists(folder / "map.navmesh")) << "a bake on the device is kept for next time";
    std::filesystem::remove_all(folder);
}

TEST_F(MapNavMeshTest, SharedFindsTheMeshOnceForTheSameMapAndSource) {
    std::string error;
    const auto map = GameMap::shared(MapDataLoader::defaultFile(), error);
    ASSERT_TRUE(map) << error;
    const MapNavMeshSource built{ANTLER_NAVMESH_FILE, {}};
    const auto mesh = MapNavMesh::shared(map, built);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(MapNavMesh::shared(map, built), mesh);
    EXPECT_EQ(mesh->bakedFromKey(), engine::NavMesh::sourceKey(map->navGeometry(), map->navBakeSettings()));
    // The source is the same but the map differs, so the mesh found for the first map must not be
    // handed out again.
    const auto field = MapNavMesh::shared(GameMap::openField(), built);
    ASSERT_TRUE(field) << "another map's mesh is baked for it";
    EXPECT_NE(field, mesh);
}
