#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/mathf.h"
#include "game/data/level_catalogue.h"
#include "game/gameplay_world.h"
#include "game/map/game_map.h"
#include "game/map/map_data_loader.h"
#include "game/wildlife/dear_controller_script.h"

namespace {

using engine::Mathf;
using engine::Vector3;

/// The deer of the level that count toward its target.
std::vector<Vector3> countedDeer(engine::Runtime& rt) {
    std::vector<Vector3> out;
    for (engine::Entity* deer : rt.findAllWithTag("Flesh")) {
        if (deer->activeInHierarchy() && deer->getComponent<DearControllerScript>())
            out.push_back(deer->transform().position());
    }
    return out;
}

/// Degrees between the view's heading and the way from the eye to `at`, both seen from above.
float offHeading(const engine::Transform& eye, Vector3 at) {
    Vector3 to = at - eye.position(), ahead = eye.forward();
    to.y = ahead.y = 0;
    return Mathf::kRad2Deg * std::acos(Mathf::clamp(Vector3::dot(ahead.normalized(), to.normalized()), -1.0f, 1.0f));
}

/// Once the briefing is confirmed, every level's view is level (not down at the grass) and faces
/// its hunt: the middle of its counted deer, or one of them when the player starts among them
/// (within 6 m of their middle);
/// the clearing's middle on a level without counted deer.
TEST(OpeningViewTest, EveryLevelOpensLookingLevelAtItsHunt) {
    constexpr float kLevelPitch = 5, kFacing = 30, kAmong = 6;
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
        const std::vector<Vector3> deer = countedDeer(world.rt);
        if (deer.empty()) {
            EXPECT_LT(offHeading(eye, map->areaCentre(level)), kFacing);
            continue;
        }
        Vector3 middle;
        float nearestOff = 180;
        for (const Vector3& d : deer) {
            middle += d * (1.0f / static_cast<float>(deer.size()));
            nearestOff = std::min(nearestOff, offHeading(eye, d));
        }
        Vector3 across = middle - eye.position();
        across.y = 0;
        if (across.magnitude() >= kAmong) {
            EXPECT_LT(offHeading(eye, middle), kFacing) << "off the middle of the deer, " << across.magnitude() << " m off";
        } else {
            EXPECT_LT(nearestOff, kFacing) << "among the deer, facing none";
        }
    }
}

}  // namespace
