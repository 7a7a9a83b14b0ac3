#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"

using namespace engine;

namespace {

// A 90-degree camera at (0, 1, 0) turned to look along +X on an 800 x 400 screen: at 10 m ahead
// the view reaches 10 m up and down, and 20 m left and right (aspect 2).
TEST(Camera, WorldToScreenPointGivesPixelsFromTheBottomLeftAndTheDistanceAhead) {
    Runtime rt;
    Entity& e = rt.createEntity("Eye");
    e.transform().setPosition({0, 1, 0});
    e.transform().setRotation(Quaternion::euler(0, 90, 0));
    Camera& camera = e.addComponentWith<Camera>([](Camera& c) { c.fieldOfView = 90; });
    const Vector2 screen{800, 400};
    struct Case {
        Vector3 world;
        Vector3 screenPoint;
    };
    const Case cases[] = {
        {{10, 1, 0}, {400, 200, 10}},    // straight ahead: the centre
        {{10, 11, 0}, {400, 400, 10}},   // top edge of the view
        {{10, -9, 0}, {400, 0, 10}},     // bottom edge
        {{10, 1, -20}, {800, 200, 10}},  // right edge (+X ahead, so -Z is on the right)
        {{10, 1, 10}, {200, 200, 10}},   // half way to the left edge
        {{50, 6, 0}, {400, 220, 50}},    // farther points move less for the same height
    };
    for (const Case& c : cases) {
        const Vector3 got = camera.worldToScreenPoint(c.world, screen);
        EXPECT_NEAR(got.x, c.screenPoint.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(got.y, c.screenPoint.y, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(got.z, c.screenPoint.z, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    // Behind the camera the distance is negative.
    EXPECT_NEAR(camera.worldToScreenPoint({-5, 1, 0}, screen).z, -5, 1e-3f);
}

}  // namespace
