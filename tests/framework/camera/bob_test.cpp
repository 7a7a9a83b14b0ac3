/*
 * Measures the camera's vertical and sideways bob on a walking player by stepping the simulation
 * and recording the extremes of the camera's damped origin. Each measurement of movement follows a
 * settling run, so starting up does not count as bob.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/player/camera_control_base.h"
#include "framework/camera/horizontal_bob.h"
#include "framework/camera/vertical_bob.h"
#include "tests/framework/player/walker_fixture.h"

using namespace engine;
using namespace walker_fixture;

namespace {

class BobTest : public WalkerTest {
protected:
    BobTest() {
        Entity& cam = rt.createEntity("Main Camera");
        camera = &cam.addComponent<fw::CameraControlBase>();
        cam.addComponent<fw::VerticalBob>();
        cam.addComponent<fw::HorizontalBob>();
        // Half a second at rest lets the walker and camera settle before a test takes its first
        // reading.
        run(0.5f);
    }
    struct Range {
        // The limits start reversed and far out, so the first sample replaces all four.
        float lowY = 1e9f, highY = -1e9f, lowX = 1e9f, highX = -1e9f;
    };
    Range watch(float seconds) {
        Range r;
        for (float t = 0; t < seconds; t += kFrame) {
            rt.step(kFrame);
            r.lowY = std::min(r.lowY, camera->dampOriginY);
            r.highY = std::max(r.highY, camera->dampOriginY);
            r.lowX = std::min(r.lowX, camera->dampOriginX);
            r.highX = std::max(r.highX, camera->dampOriginX);
        }
        return r;
    }
    fw::CameraControlBase* camera = nullptr;
};

TEST_F(BobTest, StandingStillTheEyeRestsAtEyeHeight) {
    Range r = watch(1);
    EXPECT_NEAR(r.lowY, walker->eyeOffset, 1e-4f);
    EXPECT_NEAR(r.highY, walker->eyeOffset, 1e-4f);
    EXPECT_NEAR(r.highX - r.lowX, 0, 1e-4f);
    EXPECT_EQ(camera->bobAngles, Vector3(0, 0, 0));
}

TEST_F(BobTest, WalkingBobsUpDownAndSideToSideAndSprintingBobsMore) {
    hold(0, 1);
    run(1);
    // Two seconds of samples are meant to catch both the lowest and highest points of the stride.
    Range walk = watch(2);
    EXPECT_NEAR(walk.highY, walker->eyeOffset, 0.005f);  // the dips go down from eye height
    float walkDip = walk.highY - walk.lowY;
    EXPECT_GT(walkDip, 0.02f);
    EXPECT_GT(walk.highX, 0.015f);
    EXPECT_LT(walk.lowX, -0.015f);

    hold(0, 1, true);
    run(1);
    Range sprint = watch(2);
    EXPECT_GT(sprint.highY - sprint.lowY, walkDip * 1.3f);
}

TEST_F(BobTest, CrouchingLowersTheEye) {
    float standing = camera->dampOriginY;
    press("Crouch");
    run(1);
    // The eye sinks by half the difference between the standing and crouching heights.
    EXPECT_NEAR(standing - camera->dampOriginY, (walker->standingHeight - walker->crouchHeight) / 2, 0.02f);
}

}  // namespace
