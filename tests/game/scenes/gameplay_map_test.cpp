/*
 * Builds the gameplay scene for level 0 and checks that the ground, obstacles, navigation mesh and
 * lake agree with the map data from realMap(). Each test calls load() first, since nav and physics
 * are null until then and groundUnder() casts through physics. Expected values are read from the
 * map itself and mostly measured with physics rays. The last test swaps in a map path that cannot
 * be read and checks the flat field that takes its place.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/core/random.h"
#include "game/gameplay_world.h"
#include "game/map/real_map.h"
#include "game/map/scenery_model.h"
#include "game/scenes/gameplay_scene.h"

using engine::Entity;
using engine::Vector3;
using maptest::realMap;

namespace {

// The gameplay scene on the game's map, in a world that also navigates.
class GameplayMapTest : public ::testing::Test {
protected:
    void load(GameplayScene::Settings settings = {}) {
        nav = world.rt.getSystem<engine::NavWorld>();
        // ASSERT_TRUE needs a function returning void. A failure ends load() here, before physics
        // is set.
        ASSERT_TRUE(world.load(0, std::move(settings)));
        world.frames(1);
        physics = world.rt.getSystem<engine::PhysicsWorld>();
    }
    /// The ground a ray straight down meets at (x, z), ignoring trees and rocks on the way.
    std::optional<float> groundUnder(float x, float z) {
        // The ray runs from y = 200 down to y = -200. Every hit is looked at because a tree or
        // rock may lie above the ground; with no terrain hit the result is empty rather than a
        // height of 0.
        for (const engine::RaycastHit& h : physics->raycastAll({x, 200, z}, Vector3::down(), 400)) {
            if (h.entity()->name() == "Terrain") return h.point.y;
        }
        return std::nullopt;
    }

    gametest::GameplayWorld world;
    // Both pointers are borrowed from world.rt and are good only while world lives.
    engine::NavWorld* nav = nullptr;
    engine::PhysicsWorld* physics = nullptr;
};

}  // namespace

TEST_F(GameplayMapTest, RaysDownLandOnTheGeneratedGround) {
    load();
    const GameMap& map = realMap();
    const MapTerrain& t = map.terrain();
    // The fixed seed gives the same 300 pairs of points on each run, so a failure can be repeated.
    engine::Random random(11);
    for (int i = 0; i < 300; ++i) {
        // Sample points, then points anywhere between them.
        const int sx = random.range(1, t.samplesX() - 1), sz = random.range(1, t.samplesZ() - 1);
        // Grid indices become world positions: with a corner at -100 and a spacing of 2, index 3
        // lies at -94.
        const float x = t.corner().x + static_cast<float>(sx) * t.spacing(), z = t.corner().z + static_cast<float>(sz) * t.spacing();
        auto onSample = groundUnder(x, z);
        ASSERT_TRUE(onSample) << x << ", " << z;
        EXPECT_NEAR(*onSample, t.shapeAt(x, z), 0.02f) << "sample " << sx << ", " << sz;
        const float u = random.range(-250.0f, 250.0f), v = random.range(-250.0f, 250.0f);
        auto between = groundUnder(u, v);
        ASSERT_TRUE(between) << u << ", " << v;
        // Between samples the collider is held to the map's own height query, and more tightly
        // (0.003) than to the terrain's shape at the samples (0.02).
        EXPECT_NEAR(*between, map.groundHeight(u, v), 0.003f) << u << ", " << v;
    }
}

TEST_F(GameplayMapTest, TreesAndRocksStandAsStaticObstaclesWithModelsToDraw) {
    load();
    const MapScenery& s = realMap().scenery();
    Entity* forest = world.rt.find("Forest");
    ASSERT_NE(forest, nullptr);
    ASSERT_EQ(forest->transform().children().size(), s.trees.size());
    ASSERT_EQ(world.rt.find("Rocks")->transform().children().size(), s.rocks.size());
    EXPECT_EQ(world.rt.find("Bushes")->transform().children().size(), s.bushes.size());
    EXPECT_EQ(world.rt.find("Terrain")->getComponent<SceneryModel>()->model, "terrain");
    Entity& first = forest->transform().children().front()->entity();
    // Comparing the first child with the first tree also checks that the children start in the
    // order of the scenery list.
    EXPECT_EQ(first.getComponent<SceneryModel>()->model, s.trees.front().model);

    // A shot or a walker at chest height meets the trunk, from every side, at its true radius.
    for (size_t i = 0; i < s.trees.size(); i += 97) {
        const MapTree& tree = s.trees[i];
        const Vector3 chest = tree.position + Vector3{0, 1.2f, 0};
        for (const Vector3 side : {Vector3::right(), Vector3::left(), Vector3::forward(), Vector3::back()}) {
            // The ray starts 3 units out and ends on the trunk's axis, so a trunk of radius 0.3 is
            // met after 2.7.
            auto hit = physics->raycast(chest + side * 3, -side, 3);
            ASSERT_TRUE(hit) << "tree " << i;
            EXPECT_EQ(hit->entity()->name(), "Tree");
            EXPECT_NEAR(hit->distance, 3 - tree.trunkRadius, 0.02f) << "tree " << i;
        }
    }
    for (size_t i = 0; i < s.rocks.size(); i += 13) {
        const MapRock& r = s.rocks[i];
        // A rock's position is at its base, so its top is two half-heights up. With a base at 4
        // and a half-height of 0.5 the ray starts at 10 and meets the top at 5.
        auto hit = physics->raycast(r.position + Vector3{0, r.halfExtents.y * 2 + 5, 0}, Vector3::down(), 10);
        ASSERT_TRUE(hit) << "rock " << i;
        EXPECT_EQ(hit->entity()->name(), "Rock");
        EXPECT_NEAR(hit->point.y, r.position.y + r.halfExtents.y * 2, 0.02f) << "rock " << i;
    }
}

TEST_F(GameplayMapTest, TheBakedNavMeshReachesTheNavigationWorld) {
    // The capture has to exist before load(), or warnings logged while loading would be missed.
    engine::LogCapture log;
    load();
    ASSERT_NE(nav->navMesh(), nullptr);
    const GameMap& map = realMap();
    // The key is worked out again from the map's present geometry and bake settings, so a mesh
    // baked from other input fails here.
    EXPECT_EQ(nav->navMesh()->bakedFromKey(), engine::NavMesh::sourceKey(map.navGeometry(), map.navBakeSettings()));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << "the build's file was used";
    EXPECT_TRUE(nav->samplePosition(map.areaCentre(7), 0.3f));
}

TEST_F(GameplayMapTest, TheLakeIsAWaterTriggerOverItsSurface) {
    load();
    const MapLake& lake = realMap().data().lake;
    Entity* water = world.rt.find("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->layer(), 4);
    EXPECT_EQ(water->getComponent<SceneryModel>()->model, "water");
    // The lake's centre is two-dimensional: its y is the world's z, and the height comes from the
    // terrain's water level.
    const Vector3 surface{lake.centre.x, realMap().terrain().waterLevel(), lake.centre.y};
    EXPECT_EQ(water->transform().position(), surface);
    auto wade = physics->raycast(surface + Vector3{0, 2, 0}, Vector3::down(), 3, 1u << 4);
    ASSERT_TRUE(wade);
    EXPECT_NEAR(wade->point.y, surface.y, 0.01f);
    // The same ray with its last argument false must find nothing, which shows that the hit above
    // came from a trigger and not from solid ground.
    EXPECT_FALSE(physics->raycast(surface + Vector3{0, 2, 0}, Vector3::down(), 3, 1u << 4, false)) << "a trigger only";
}

TEST_F(GameplayMapTest, AnUnreadableMapLeavesAnOpenFieldToHuntOn) {
    engine::LogCapture log;
    GameplayScene::Settings settings;
    settings.mapFile = "/nonexistent/map.json";
    // load() still asserts success: an unreadable map is logged as an error but does not stop the
    // scene from loading.
    load(settings);
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Error, "/nonexistent/map.json: (file): cannot be read"));
    EXPECT_TRUE(world.rt.find("Forest")->transform().children().empty());
    ASSERT_NE(nav->navMesh(), nullptr) << "baked on the spot";
    auto ground = groundUnder(0, -40);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(*ground, 0, 0.01f);
    EXPECT_NE(world.rt.find("FPS Player"), nullptr);
}
