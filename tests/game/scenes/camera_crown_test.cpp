/*
 * Takes the player round each clearing in 24 steps, once per camera mode, and tracks how deep the
 * eye gets into the tree crowns, which are modelled as balls. crowns() gathers the balls after a
 * world has loaded, depthInCrowns() turns an eye position into a signed depth, and the worst depth
 * of the lap must stay below zero. Each view and area gets a fresh world, so no camera state
 * carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/mathf.h"
#include "framework/player/mouse_look.h"
#include "game/art/prop_models.h"
#include "game/gameplay_world.h"
#include "game/map/game_map.h"
#include "game/map/map_data_loader.h"
#include "game/map/scenery_model.h"
#include "game/player/camera_control.h"

namespace {

using engine::Vector3;

struct Ball {
    Vector3 centre;
    float radius;
};

/// Every crown of the scene's trees as balls in world metres.
std::vector<Ball> crowns(engine::Runtime& rt) {
    std::vector<Ball> out;
    for (SceneryModel* piece : rt.findObjectsOfType<SceneryModel>(true)) {
        const engine::Transform& t = piece->entity().transform();
        // The radius grows by the x scale alone, so a ball matches its crown when the piece is
        // scaled evenly on all axes.
        const float scale = t.lossyScale().x;
        for (const PropModels::CrownBall& b : PropModels::crown(piece->model))
            out.push_back({t.transformPoint(b.centre), b.radius * scale});
    }
    return out;
}

/// How deep `p` lies inside the deepest crown, metres; negative outside them all.
float depthInCrowns(const std::vector<Ball>& balls, Vector3 p) {
    // With no balls this start value would come back and pass as far outside, which is why the
    // test first asserts that the list is not empty. A ball of radius 2 gives 0.5 at 1.5 m from
    // its centre and -1 at 3 m.
    float deepest = -1e9f;
    for (const Ball& b : balls) deepest = std::max(deepest, b.radius - (p - b.centre).magnitude());
    return deepest;
}

struct Lap {
    const char* view;
    bool thirdPerson;
};

/// Walks the edge of each level's clearing facing its middle, in first person and with the
/// camera orbiting behind at its farthest (out over the trees), and follows the eye.
TEST(CameraCrownTest, TheEyeNeverEntersATreeCrownOnALapOfAnyClearing) {
    std::string error;
    const auto map = GameMap::shared(MapDataLoader::defaultFile(), error);
    ASSERT_TRUE(map) << error;
    for (const Lap lap : {Lap{"first person", false}, Lap{"third person", true}}) {
        for (const MapArea& area : map->data().areas) {
            SCOPED_TRACE(std::string(lap.view) + ", level " + std::to_string(area.level));
            gametest::GameplayWorld world;
            ASSERT_TRUE(world.load(area.level));
            world.frames(1);
            ASSERT_TRUE(world.confirmBriefing());
            world.seconds(1);
            const std::vector<Ball> balls = crowns(world.rt);
            ASSERT_FALSE(balls.empty());
            auto& player = world.player().entity().transform();
            auto* cam = world.rt.find("Main Camera")->getComponent<CameraControl>();
            auto* look = world.rt.find("Main Camera")->transform().parent()->entity().getComponent<fw::MouseLook>();
            ASSERT_TRUE(cam && look);
            if (lap.thirdPerson) {
                // Held for one frame and then let go, so the view toggles once.
                world.input->virtualInput().setButton("Toggle Camera", true);
                world.frames(1);
                world.input->virtualInput().setButton("Toggle Camera", false);
                world.seconds(0.5f);
                ASSERT_TRUE(cam->thirdPersonActive);
            }
            const Vector3 middle = map->areaCentre(area.level);
            float worst = -1e9f, farthest = 0;
            for (int step = 0; step < 24; ++step) {
                const float angle = 2 * engine::Mathf::kPi * static_cast<float>(step) / 24;
                const Vector3 out{std::sin(angle), 0, std::cos(angle)};
                // Steps are 15 degrees apart, 2 m inside the clearing's radius. The height is the
                // player's own, not that of the middle.
                Vector3 at = middle + out * (area.radius - 2);
                at.y = player.position().y;
                player.setPosition(at);
                // The yaw opposite to `out`: at step 6 `out` is +x and the yaw comes to -90
                // degrees, which looks along -x.
                look->yaw = engine::Mathf::kRad2Deg * std::atan2(-out.x, -out.z);
                cam->zoomDistance = cam->maxZoom;
                // The eye is sampled on every frame, so a crown brushed while the camera is still
                // moving counts too.
                for (int f = 0; f < 30; ++f) {
                    world.frames(1);
                    const Vector3 eye = world.rt.find("Main Camera")->transform().position();
                    worst = std::max(worst, depthInCrowns(balls, eye));
                    farthest = std::max(farthest, (eye - player.position()).magnitude());
                }
            }
            EXPECT_LT(worst, 0) << "the eye was " << worst << " m inside a crown";
            // The lap did orbit out over the trees' side of the player.
            if (lap.thirdPerson) {
                // Without this, a camera stuck close to the player would pass the crown check
                // without having been near the trees.
                EXPECT_GT(farthest, 3);
            }
        }
    }
}

}  // namespace
