/*
 * Bakes meshes from small made-up terrains, boxes and cylinders and checks what comes out: how
 * much ground stays walkable, how far the mesh keeps from obstacles, and whether a mesh survives
 * being saved and loaded. Where the shape of a mesh matters it goes into a NavWorld and is judged
 * by that world's point and path queries; where identity matters, serialized bytes or source keys
 * are compared. Refused input must give both a null mesh and a filled error string. Tests that
 * write files put them in the temp directory and remove them at the end.
 */
#include "engine/nav/nav_mesh.h"

#include "engine/core/packed_file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/nav/nav_test_worlds.h"
#include "engine/nav/nav_world.h"

using namespace engine;

namespace {

// Uses EXPECT because gtest's ASSERT macros only compile in functions returning void. A failed
// bake is therefore recorded as a failure, but the null pointer still reaches the caller and the
// test runs on.
std::shared_ptr<NavMesh> bakeOrFail(const NavGeometry& g, const NavBakeSettings& s = {}) {
    std::string error;
    auto mesh = NavMesh::bake(g, s, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// Takes its own shared_ptr by value and moves that one into the world, so a caller that passes a
// named pointer, as the blob test does with `baked`, can go on using it.
std::unique_ptr<NavWorld> worldOn(std::shared_ptr<NavMesh> mesh) {
    auto w = std::make_unique<NavWorld>();
    w->setNavMesh(std::move(mesh));
    return w;
}

}  // namespace

struct CoverageCase {
    const char* name;
    float cellSize;
    float maxClimb;
    // Inclusive bounds on the covered share, from 0 to 1.
    double least, most;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const CoverageCase& c, std::ostream* os) {
    *os << c.name;
}

class NavCoverageTest : public ::testing::TestWithParam<CoverageCase> {};

// The ledge filter drops every cell whose neighbours' floors differ by more than the climb; the
// defaults keep it from eating the hillsides, and the measure does see it when it does.
TEST_P(NavCoverageTest, HillyGroundStaysWalkable) {
    const CoverageCase& c = GetParam();
    NavGeometry g;
    g.terrain = navtest::hillyTerrain(120, 0.5f);
    NavBakeSettings s;
    s.cellSize = c.cellSize;
    s.maxClimb = c.maxClimb;
    NavWorld world;
    world.setNavMesh(bakeOrFail(g, s));
    // With samples 0.5 m apart, an inset of 1 m skips two samples at each edge: of 241 per side,
    // 237 are measured.
    double coverage = navtest::groundCoverage(world, g.terrain, 1.0f);
    EXPECT_GE(coverage, c.least) << c.name;
    EXPECT_LE(coverage, c.most) << c.name;
}

// Cells on either side of a given cell lie two cell sizes apart. On a 39 degree slope (tangent
// 0.81) that is a rise of about 0.49 m for 0.3 m cells and 0.81 m for 0.5 m cells. The first two
// rows allow more climb than that; the last allows only 0.6 m, so steep ground drops out and
// coverage must stay under what the others reach.
INSTANTIATE_TEST_SUITE_P(Settings, NavCoverageTest,
                         ::testing::Values(CoverageCase{"defaults", 0.3f, 0.9f, 0.97, 1.0},
                                           CoverageCase{"coarse cells", 0.5f, 1.1f, 0.97, 1.0},
                                           CoverageCase{"climb too low for coarse cells", 0.5f, 0.6f, 0.0,
                                                        0.96}),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a test name, so
                             // "coarse cells" becomes "coarse_cells". The cast matters because
                             // isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

TEST(NavMeshTest, ObstaclesLeaveAHoleOfAtLeastTheAgentRadius) {
    NavGeometry g;
    g.terrain = navtest::flatTerrain(30);
    g.boxes.push_back({{10, 0, 10}, {2, 1.5f, 1}, 30.0f});
    g.cylinders.push_back({{20, -0.5f, 20}, 0.3f, 4.0f});
    NavBakeSettings s;
    auto world = worldOn(bakeOrFail(g, s));
    // Ground inside the box, on its rim and in the trunk is off the mesh; the nearest mesh point
    // lies at least the baked agent radius outside.
    for (Vector3 p : {Vector3(10, 0, 10), Vector3(10, 1.5f, 10), Vector3(20, 0, 20)}) {
        auto hit = world->samplePosition(p, 3.0f);
        ASSERT_TRUE(hit);
        // Height is left out on purpose: a mesh on top of the box, right at (10, 1.5, 10), would
        // then give a distance of zero and fail.
        Vector3 flat(hit->position.x - p.x, 0, hit->position.z - p.z);
        EXPECT_GT(flat.magnitude(), 0.3f) << p.x << "," << p.y << "," << p.z;
    }
    // The counterpart to the holes: open ground must have mesh close by, so the checks above can't
    // pass merely because the mesh is sparse.
    auto open = world->samplePosition({5, 0, 25}, 0.5f);
    ASSERT_TRUE(open);
    EXPECT_LT(open->distance, 0.2f);
}

TEST(NavMeshTest, ABlobLoadsBackToTheSameMesh) {
    NavGeometry g;
    g.terrain = navtest::hillyTerrain(60, 1.0f);
    g.boxes.push_back({{30, 0, 30}, {4, 10, 1}});
    auto baked = bakeOrFail(g);
    std::vector<std::uint8_t> blob = baked->serialize();
    std::string error;
    std::shared_ptr<NavMesh> loaded = NavMesh::deserialize(blob, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->tileCount(), baked->tileCount());
    EXPECT_EQ(loaded->polygonCount(), baked->polygonCount());
    // The key travels inside the blob. It matches a key made with default settings because
    // bakeOrFail was called without any.
    EXPECT_EQ(loaded->bakedFromKey(), NavMesh::sourceKey(g, {}));
    EXPECT_EQ(loaded->serialize(), blob);
    // The wall covers x 26 to 34 and z 29 to 31, across the straight line from z = 20 to z = 40. A
    // path of more than two points has at least one corner between its ends.
    auto a = worldOn(baked), b = worldOn(loaded);
    std::vector<Vector3> pa = a->findPath({30, 0, 20}, {30, 0, 40}),
                         pb = b->findPath({30, 0, 20}, {30, 0, 40});
    ASSERT_GT(pa.size(), 2u);  // round the wall, not through it
    EXPECT_EQ(pa, pb);
}

// The web build's copy is packed: it loads to the mesh that was saved, and a copy damaged on
// the way is refused with its name.
TEST(NavMeshTest, APackedFileLoadsBackToTheSameMesh) {
    NavGeometry g;
    g.terrain = navtest::hillyTerrain(40, 1.0f);
    g.boxes.push_back({{20, 0, 20}, {3, 10, 1}});
    auto baked = bakeOrFail(g);
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("nav_file_test_" + std::to_string(::getpid()) + ".nav");
    const std::vector<std::uint8_t> blob = baked->serialize();
    std::string error;
    ASSERT_TRUE(PackedFileWriter::write(path, blob, error)) << error;
    // A file under half the blob's size shows that it really was packed and not stored as it is.
    EXPECT_LT(std::filesystem::file_size(path), blob.size() / 2);
    auto loaded = NavMesh::loadFile(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->serialize(), blob);

    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 50);
    EXPECT_FALSE(NavMesh::loadFile(path, error));
    EXPECT_NE(error.find(path.string() + ": packed, but"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// A damaged cache or data file is refused with a reason; it never crashes or half-loads.
TEST(NavMeshTest, DamagedBlobsAreRefused) {
    NavGeometry g;
    g.terrain = navtest::flatTerrain(20);
    std::vector<std::uint8_t> good = bakeOrFail(g)->serialize();
    struct Damage {
        const char* name;
        // Takes the bytes by value, so each case damages its own copy and `good` stays whole for
        // the next one.
        std::vector<std::uint8_t> (*apply)(std::vector<std::uint8_t>);
    };
    const Damage damages[] = {
        {"empty", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; }},
        {"header only",
         [](std::vector<std::uint8_t> b) { return std::vector<std::uint8_t>(b.begin(), b.begin() + 40); }},
        {"cut short",
         [](std::vector<std::uint8_t> b) {
             b.resize(b.size() - 7);
             return b;
         }},
        {"bytes appended",
         [](std::vector<std::uint8_t> b) {
             b.push_back(0);
             return b;
         }},
        {"flipped tile byte",
         [](std::vector<std::uint8_t> b) {
             // One flipped bit leaves the length as it was, so a check of sizes alone would let
             // this through.
             b[b.size() / 2] ^= 0x40;
             return b;
         }},
        {"flipped header byte",
         [](std::vector<std::uint8_t> b) {
             b[12] ^= 0x01;
             return b;
         }},
        {"other magic",
         [](std::vector<std::uint8_t> b) {
             b[0] = 'X';
             return b;
         }},
    };
    for (const Damage& d : damages) {
        std::string error;
        EXPECT_FALSE(NavMesh::deserialize(d.apply(good), error)) << d.name;
        EXPECT_FALSE(error.empty()) << d.name;
    }
}

TEST(NavMeshTest, UnusableInputIsRefusedWithAReason) {
    struct Bad {
        const char* name;
        NavGeometry geometry;
        NavBakeSettings settings;
    };
    NavGeometry shortHeights;
    shortHeights.terrain = navtest::flatTerrain(10);
    // The terrain still claims 11 by 11 samples, 121 in all, but now carries 120 heights.
    shortHeights.terrain.heights.pop_back();
    NavGeometry hills;
    hills.terrain = navtest::hillyTerrain(20, 1);
    NavGeometry badIndex;
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    badIndex.meshes.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}});
    NavBakeSettings tinySteps;
    // 13 bits count 8192 steps, which at 0.0002 m each reach only about 1.64 m; these hills
    // already differ by more than 3 m along one edge.
    tinySteps.cellHeight = 0.0002f;  // metres of hills in 13-bit voxel heights
    const Bad cases[] = {{"heights missing", shortHeights, {}},
                         {"index out of range", badIndex, {}},
                         {"nothing to bake", NavGeometry{}, {}},
                         {"too tall for the voxel height", hills, tinySteps}};
    for (const Bad& c : cases) {
        std::string error;
        EXPECT_FALSE(NavMesh::bake(c.geometry, c.settings, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(NavMeshTest, TheCacheIsReusedOnlyForTheSameGeometry) {
    auto path =
        std::filesystem::temp_directory_path() / ("nav_cache_test_" + std::to_string(::getpid()) + ".nav");
    // A file left by an earlier run with the same process id could otherwise be picked up in place
    // of the first bake.
    std::filesystem::remove(path);
    NavGeometry g;
    g.terrain = navtest::flatTerrain(20);
    std::string error;
    auto first = NavMesh::loadOrBake(g, {}, path, error);
    ASSERT_TRUE(first) << error;
    ASSERT_TRUE(std::filesystem::exists(path));
    auto written = std::filesystem::last_write_time(path);
    auto again = NavMesh::loadOrBake(g, {}, path, error);
    ASSERT_TRUE(again) << error;
    // An unchanged write time is the sign that the second call left the cache file alone.
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    // The extra box changes the source key, so the file at the same path no longer fits and the
    // result must carry the new key.
    g.boxes.push_back({{10, 0, 10}, {2, 2, 2}});
    auto changed = NavMesh::loadOrBake(g, {}, path, error);
    ASSERT_TRUE(changed) << error;
    EXPECT_EQ(changed->bakedFromKey(), NavMesh::sourceKey(g, {}));
    EXPECT_NE(changed->bakedFromKey(), first->bakedFromKey());
    std::filesystem::remove(path);
}
