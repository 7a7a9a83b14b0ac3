#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/math/mathf.h"
#include "game/data/level_catalogue.h"
#include "game/gameplay_world.h"
#include "game/map/game_map.h"
#include "game/map/map_data_loader.h"
#include "game/scenes/gameplay_scene.h"

namespace {

using engine::Mathf;
using engine::Vector3;

/// Degrees between the view's heading and the way from the eye to `at`, both seen from above.
float offHeading(const engine::Transform& eye, Vector3 at) {
    Vector3 to = at - eye.position(), ahead = eye.forward();
    to.y = ahead.y = 0;
    return Mathf::kRad2Deg * std::acos(Mathf::clamp(Vector3::dot(ahead.normalized(), to.normalized()), -1.0f, 1.0f));
}

/// Once the briefing is confirmed, every level's view is level (not down at the grass) and faces
/// the middle of its clearing.
TEST(OpeningViewTest, EveryLevelOpensLookingLevelAtItsClearing) {
    constexpr float kLevelPitch = 5, kFacing = 15;
    std::string error;
    const auto map = GameMap::shared(MapDataLoader::defaultFile(), error);
    ASSERT_TRUE(map) << error;
    for (int level = 0; level < kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        gametest::GameplayWorld world;
        ASSERT_TRUE(world.load(level));
        world.frames(1);
        ASSERT_TRUE(world.confirmBriefing());
        world.seconds(1);
        const engine::Transform& eye = world.rt.find("Main Camera")->transform();
        EXPECT_LT(std::abs(Mathf::kRad2Deg * std::asin(eye.forward().y)), kLevelPitch);
        EXPECT_LT(offHeading(eye, map->areaCentre(level)), kFacing);
    }
}

/// A level file may start the player anywhere: the view still turns to the clearing.
TEST(OpeningViewTest, AStartBesideTheClearingTurnsTowardIt) {
    std::string error;
    const auto map = GameMap::shared(MapDataLoader::defaultFile(), error);
    ASSERT_TRUE(map) << error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "antler_opening_view";
    std::filesystem::create_directories(folder);
    for (const auto& file : std::filesystem::directory_iterator(ANTLER_SOURCE_DIR "/assets/levels"))
        std::filesystem::copy_file(file.path(), folder / file.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    // Level 0's start moved to the clearing's east edge.
    const engine::Vector3 middle = map->areaCentre(0);
    std::ifstream in(folder / "level_00.json");
    nlohmann::json level = nlohmann::json::parse(in);
    in.close();
    level["start"]["position"] = {middle.x + 30, 1.1, middle.z};
    std::ofstream(folder / "level_00.json") << level.dump();
    gametest::GameplayWorld world;
    GameplayScene::Settings settings;
    settings.levelFolder = folder.string();
    ASSERT_TRUE(world.load(0, settings));
    world.frames(1);
    ASSERT_TRUE(world.confirmBriefing());
    world.seconds(1);
    const engine::Transform& eye = world.rt.find("Main Camera")->transform();
    EXPECT_LT(offHeading(eye, middle), 15);
    EXPECT_LT(eye.forward().x, -0.9f);
    std::filesystem::remove_all(folder);
}

}  // namespace
