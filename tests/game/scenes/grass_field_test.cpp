#include "game/scenes/grass_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/art/terrain_model.h"
#include "game/map/real_map.h"
#include "game/scenes/grass_scatter.h"

using engine::Vector2;
using engine::Vector3;
using maptest::realMap;

namespace {

/// A small map with every kind of ground: meadows on low hills, a mound with steep sides, a
/// path, and a lake with its muddy banks in the lowest hollow (the ground's colours take any
/// ground a little above the water for the lake's mud).
const GameMap& fixtureMap() {
    static const std::shared_ptr<const GameMap> map = [] {
        MapData d;
        d.name = "ground cover";
        d.size = {160, 160};
        d.seed = 11;
        d.hills = {6, 60, 2, 0.5f};
        d.areas.push_back({0, {-40, 30}, 8, 5, true, 14});
        d.paths.push_back({4, {{-70, -40}, {70, -40}}});
        const auto dry = GameMap::generate(d);
        Vector2 lowest;
        for (float z = -50; z <= 50; z += 2) {
            for (float x = -50; x <= 50; x += 2) {
                if (dry->groundHeight(x, z) < dry->groundHeight(lowest.x, lowest.y)) lowest = {x, z};
            }
        }
        d.lake = {true, lowest, 10, 1.5f, 6};
        return GameMap::generate(d);
    }();
    return *map;
}

/// The game's own map's ground cover, made once.
const GrassScatter& scatter() {
    static const GrassScatter s(realMap());
    return s;
}

/// A meadow of the game's map: south of level 0's clearing's middle, where the paths leave it.
Vector2 realMeadow() {
    return realMap().data().areas[0].centre + Vector2{0, -20};
}

/// The cells of a square of the map, `half` cells either side of the one holding (x, z).
template <class Visit>
void eachCellAround(float x, float z, int half, Visit visit) {
    const int cx = GrassScatter::cellOf(x), cz = GrassScatter::cellOf(z);
    for (int j = cz - half; j <= cz + half; ++j) {
        for (int i = cx - half; i <= cx + half; ++i) visit(i, j);
    }
}

Vector3 normalAt(const MapTerrain& t, float x, float z) {
    const float d = t.spacing();
    return Vector3{t.heightAt(x - d, z) - t.heightAt(x + d, z), 2 * d, t.heightAt(x, z - d) - t.heightAt(x, z + d)}
        .normalized();
}

TEST(GrassScatter, ACellAlwaysGrowsTheSamePlantsAndItsNeighboursOthers) {
    const Vector2 meadow{40, 0};
    const int cx = GrassScatter::cellOf(meadow.x), cz = GrassScatter::cellOf(meadow.y);
    std::vector<GrassPlant> first, again, neighbour;
    const GrassScatter scatter(fixtureMap());
    scatter.grow(cx, cz, first);
    GrassScatter(fixtureMap()).grow(cx, cz, again);
    scatter.grow(cx + 1, cz, neighbour);
    ASSERT_GT(first.size(), 20u) << "a meadow";
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position) << i;
        EXPECT_EQ(first[i].yaw, again[i].yaw) << i;
        EXPECT_EQ(first[i].rank, again[i].rank) << i;
        EXPECT_EQ(first[i].flower, again[i].flower) << i;
    }
    for (const GrassPlant& p : first) {
        EXPECT_EQ(GrassScatter::cellOf(p.position.x), cx);
        EXPECT_EQ(GrassScatter::cellOf(p.position.z), cz);
    }
    EXPECT_NE(first[0].position, neighbour[0].position);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end(),
                               [](const GrassPlant& a, const GrassPlant& b) { return a.rank < b.rank; }));
}

// Plants grow where the ground is grass, and nowhere the ground is something else.
TEST(GrassScatter, NothingGrowsOnEarthStoneMudWaterOrAPath) {
    const GameMap& map = fixtureMap();
    const MapData& data = map.data();
    const MapTerrain& t = map.terrain();
    const float water = t.waterLevel();
    const GrassScatter scatter(map);
    const Vector2 mound = data.areas[0].centre;
    const struct {
        const char* what;
        Vector2 at;
        bool grows;
    } places[] = {
        {"a meadow", {40, 0}, true},
        {"the lake's middle", data.lake.centre, false},
        {"the lake's muddy edge", data.lake.centre + Vector2{data.lake.radius + 0.5f, 0}, false},
        {"the middle of the path", {0, -40}, false},
        {"the edge of the path", {0, -41.9f}, false},
        {"beside the path", {0, -43.5f}, true},
        {"the mound's steep side", mound + Vector2{data.areas[0].radius + 2.5f, 0}, false},
        {"the mound's flat top", mound, true},
        {"off the map", data.size, false},
    };
    for (const auto& p : places) EXPECT_EQ(scatter.fertility(p.at.x, p.at.y) > 0, p.grows) << p.what;
    EXPECT_LT(normalAt(t, places[6].at.x, places[6].at.y).y, 0.7f) << "the fixture's slope is steep";

    // Over the whole map, every plant stands on grass.
    int plants = 0;
    std::vector<GrassPlant> cell;
    eachCellAround(0, 0, 10, [&](int cx, int cz) {
        scatter.grow(cx, cz, cell);
        for (const GrassPlant& p : cell) {
            ++plants;
            const Vector3 ground{p.position.x, t.heightAt(p.position.x, p.position.z), p.position.z};
            const std::string open = maptest::openGroundAt(data, {ground.x, ground.z}, 0);
            ASSERT_TRUE(open.rfind("path", 0) != 0 && open != "the lake") << open << " at " << ground.x << ", " << ground.z;
            ASSERT_GT(ground.y, water + 0.6f) << "above the water and its mud";
            ASSERT_GT(normalAt(t, ground.x, ground.z).y, 0.8f) << "on gentle ground";
            ASSERT_GT(TerrainModel::grassShare(ground, normalAt(t, ground.x, ground.z), water), 0.5f)
                << "grass at " << ground.x << ", " << ground.z;
            ASSERT_NEAR(p.position.y, ground.y, 0.1f) << "its foot on the ground";
        }
    });
    EXPECT_GT(plants, 5000) << "the meadows are grown";
}

// The field round a viewer walking across the map.
class GrassFieldTest : public ::testing::Test {
  protected:
    GrassFieldTest() {
        field = &runtime.createEntity("Grass").addComponentWith<GrassField>([&](GrassField& f) {
            f.scatter = std::shared_ptr<const GrassScatter>(&scatter(), [](const GrassScatter*) {});
        });
    }
    /// A camera at eye height over p about to draw the field.
    void standAt(Vector2 p) {
        eye = {p.x, realMap().groundHeight(p.x, p.y) + 1.7f, p.y};
        field->gatherRound(eye);
    }
    /// Every plant drawn now: where it stands and how large it is.
    struct Shown {
        Vector3 at;
        float size;
    };
    std::vector<Shown> shown() const {
        std::vector<Shown> all;
        for (const engine::MeshInstances* set : {&field->tufts(), &field->flowers()}) {
            for (const engine::MeshInstances::Group& g : set->groups) {
                for (uint32_t i = g.first; i < g.first + g.count; ++i) {
                    const engine::Matrix4& m = set->instances[i];
                    all.push_back({{m(0, 3), m(1, 3), m(2, 3)}, Vector3{m(0, 1), m(1, 1), m(2, 1)}.magnitude()});
                }
            }
        }
        return all;
    }

    engine::Runtime runtime;
    Vector3 eye;
    GrassField* field = nullptr;
};

TEST_F(GrassFieldTest, EveryPlantShowsNearTheViewerFewerFartherOutAndNoneBeyondForty) {
    standAt(realMeadow());
    const Vector3 from = eye;
    int near = 0, middle = 0, flowers = static_cast<int>(field->flowers().instances.size());
    for (const Shown& s : shown()) {
        const float d = Vector3::distance(s.at, from);
        EXPECT_LT(d, GrassField::kReach) << "none past 40 m";
        EXPECT_GT(s.size, 0);
        near += d < 8 ? 1 : 0;
        middle += d > 28 && d < 32 ? 1 : 0;
    }
    // Within 8 m every plant the cells grew shows.
    int grownNear = 0;
    std::vector<GrassPlant> cell;
    eachCellAround(from.x, from.z, 2, [&](int cx, int cz) {
        scatter().grow(cx, cz, cell);
        for (const GrassPlant& p : cell) grownNear += Vector3::distance(p.position, from) < 8 ? 1 : 0;
    });
    EXPECT_EQ(near, grownNear);
    // A ring 30 m out, 4 m wide, shows fewer plants a square metre than the ground within 8 m.
    const float ring = 3.1416f * (32 * 32 - 28 * 28), disc = 3.1416f * 8 * 8;
    EXPECT_LT(middle / ring, 0.6f * near / disc) << "thinned out: " << middle << " in the ring, " << near << " near";
    EXPECT_GT(middle, 0);
    EXPECT_GT(flowers, 0) << "flowers among the grass";

    // Sizes: full near, shrinking to nothing at the end of each plant's reach.
    const struct {
        float distance, rank, size;
    } sizes[] = {{5, 1, 1}, {GrassField::kFullReach, 1, 0}, {GrassField::kReach - 1, 0, 0.156f}, {GrassField::kReach, 0, 0}, {25, 0, 1}, {22, 0.5f, 0}, {15, 0.5f, 1}};
    for (const auto& c : sizes) EXPECT_NEAR(GrassField::sizeAt(c.distance, c.rank), c.size, 0.01f) << c.distance << " m, rank " << c.rank;
}

TEST_F(GrassFieldTest, WalkingAcrossTheMapReusesItsCellsWithoutGrowingItsStorage) {
    const Vector2 start = realMeadow();
    standAt(start);
    const size_t bytes = field->storageBytes();
    const std::vector<Shown> before = shown();
    // 300 m east and back at a sprint's pace, a frame at a time.
    for (int step = 1; step <= 1200; ++step) {
        const float x = step <= 600 ? step * 0.5f : (1200 - step) * 0.5f;
        standAt(start + Vector2{x, 0});
        ASSERT_LE(field->grownCells(), field->slotCount());
        ASSERT_EQ(field->storageBytes(), bytes) << "step " << step;
    }
    const std::vector<Shown> after = shown();
    ASSERT_EQ(after.size(), before.size()) << "back where it started, the same plants";
    const auto order = [](const Shown& a, const Shown& b) {
        return std::tie(a.at.x, a.at.z) < std::tie(b.at.x, b.at.z);
    };
    std::vector<Shown> a = before, b = after;
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].at, b[i].at) << i;
}

}  // namespace
