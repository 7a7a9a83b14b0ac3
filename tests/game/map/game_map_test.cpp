/*
 * Checks the generated map against the data it was made from: flat level areas, ground heights,
 * the lake, the placing of scenery, repeatable generation and the cache behind GameMap::shared.
 * Most tests read one map from realMap and leave it unchanged. The tests on seeds and on caching
 * make further maps from a copied MapData or a copied file.
 */
#include "game/map/game_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/random.h"
#include "game/map/real_map.h"

using engine::Vector2;
using engine::Vector3;
using maptest::realMap;

TEST(GameMap, LevelAreasAreFlatAndLevelZeroStandsAtHeightZero) {
    const GameMap& map = realMap();
    EXPECT_NEAR(map.areaCentre(0).y, 0, 1e-4f) << "level 0's file places its deer at height 0";
    for (const MapArea& a : map.data().areas) {
        const float centre = map.groundHeight(a.centre.x, a.centre.y);
        // Sixteen steps of 0.3927 radians add up to about 6.283, one full turn. The points stay
        // one sample inside the rim because a triangle across the rim would mix in sloping ground.
        for (int step = 0; step < 16; ++step) {
            // Points round the inside of the clearing, one sample short of its rim.
            const float angle = static_cast<float>(step) * 0.3927f, r = a.radius - map.data().resolution;
            const Vector2 p = a.centre + Vector2{std::cos(angle), std::sin(angle)} * r;
            EXPECT_NEAR(map.groundHeight(p.x, p.y), centre, 0.01f) << "area " << a.level << " at step " << step;
        }
    }
}

TEST(GameMap, GroundIsTheGridsTrianglesOverTheDesignedSurface) {
    const MapTerrain& t = realMap().terrain();
    // The fixed seed repeats the same 2000 draws in each run, so a failure can be reproduced.
    engine::Random random(5);
    for (int i = 0; i < 2000; ++i) {
        const int x = random.range(0, t.samplesX()), z = random.range(0, t.samplesZ());
        const Vector3 p = t.corner() + Vector3{static_cast<float>(x) * t.spacing(), 0, static_cast<float>(z) * t.spacing()};
        ASSERT_FLOAT_EQ(t.heightAt(p.x, p.z), t.shapeAt(p.x, p.z)) << "sample " << x << ", " << z;
        // Between samples the triangles stay within a few centimetres of the smooth surface.
        const float u = random.range(-200.0f, 200.0f), v = random.range(-200.0f, 200.0f);
        ASSERT_NEAR(t.heightAt(u, v), t.shapeAt(u, v), 0.05f) << u << ", " << v;
    }
}

TEST(GameMap, TheLakeHoldsWaterBelowItsBanks) {
    const GameMap& map = realMap();
    const MapLake& lake = map.data().lake;
    ASSERT_TRUE(lake.present);
    EXPECT_NEAR(map.groundHeight(lake.centre.x, lake.centre.y), map.terrain().waterLevel() - lake.depth, 0.01f);
    // The bank is sampled one unit beyond the radius, along x only.
    EXPECT_GT(map.groundHeight(lake.centre.x + lake.radius + 1, lake.centre.y), map.terrain().waterLevel());
}

TEST(GameMap, NothingGrowsInAClearingOnAPathOrInTheWater) {
    const GameMap& map = realMap();
    const MapScenery& s = map.scenery();
    EXPECT_GT(s.trees.size(), 1500u) << "a forest";
    EXPECT_GT(s.rocks.size(), 100u);
    EXPECT_GT(s.bushes.size(), 500u);
    for (const MapTree& t : s.trees) {
        const std::string in = maptest::openGroundAt(map.data(), {t.position.x, t.position.z}, t.trunkRadius);
        EXPECT_TRUE(in.empty()) << "a tree at " << t.position.x << ", " << t.position.z << " in " << in;
        EXPECT_FLOAT_EQ(t.position.y, map.groundHeight(t.position.x, t.position.z));
    }
    for (const MapRock& r : s.rocks) {
        // Half the diagonal of the footprint covers the rock however it is turned: half extents of
        // 3 and 4 give a reach of 5.
        const float reach = std::sqrt(r.halfExtents.x * r.halfExtents.x + r.halfExtents.z * r.halfExtents.z);
        const std::string in = maptest::openGroundAt(map.data(), {r.position.x, r.position.z}, reach);
        EXPECT_TRUE(in.empty()) << "a rock at " << r.position.x << ", " << r.position.z << " in " << in;
        EXPECT_LE(r.position.y, map.groundHeight(r.position.x, r.position.z)) << "rocks rest on their lowest ground";
    }
    for (const MapBush& b : s.bushes) {
        // Bushes are tested with radius 0, so the rule holds for their centres and leaves may hang
        // over the edge.
        const std::string in = maptest::openGroundAt(map.data(), {b.position.x, b.position.z}, 0);
        EXPECT_TRUE(in.empty()) << "a bush at " << b.position.x << ", " << b.position.z << " in " << in;
    }
}

TEST(GameMap, TheSameDataMakesTheSameMapAndAnotherSeedAnother) {
    const GameMap& map = realMap();
    const auto again = GameMap::generate(map.data());
    EXPECT_EQ(again->terrain().heights(), map.terrain().heights());
    // Equal sizes are asserted first because the loop uses the same index in both lists.
    ASSERT_EQ(again->scenery().trees.size(), map.scenery().trees.size());
    for (size_t i = 0; i < map.scenery().trees.size(); ++i) {
        ASSERT_EQ(again->scenery().trees[i].position, map.scenery().trees[i].position) << i;
    }
    MapData other = map.data();
    other.seed += 1;
    const auto reseeded = GameMap::generate(other);
    EXPECT_NE(reseeded->terrain().heights(), map.terrain().heights());
    EXPECT_NE(reseeded->scenery().trees.front().position, map.scenery().trees.front().position);
}

TEST(GameMap, SharedMakesAMapOnceUntilItsFileChanges) {
    // mkdtemp needs the six trailing X characters and overwrites them in place, so the folder path
    // is taken from the string after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "shared-map-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern, file = folder / "map.json";
    std::filesystem::copy_file(MapDataLoader::defaultFile(), file);
    std::string error;
    const auto first = GameMap::shared(file, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(GameMap::shared(file, error), first) << "the same file, unchanged, is not generated again";

    // The added newline changes the file but not its JSON meaning, so a new map with equal heights
    // is expected. The temporary stream closes at the end of the statement, before the file is
    // read again. As first is still held, the new map cannot reuse its address and pass for the
    // old one.
    std::ofstream(file, std::ios::app) << "\n";
    const auto edited = GameMap::shared(file, error);
    ASSERT_TRUE(edited) << error;
    EXPECT_NE(edited, first) << "an edited file is read again";
    EXPECT_EQ(edited->terrain().heights(), first->terrain().heights());

    std::filesystem::remove(file);
    // Cleared so that the text checked below comes from the failed call.
    error.clear();
    EXPECT_FALSE(GameMap::shared(file, error)) << "a file gone is not answered from memory";
    EXPECT_NE(error.find("map.json"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}
