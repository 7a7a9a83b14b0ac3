/*
 * Moves the walking player of the shared fixture to a marker through a mover component, then
 * checks every part that has to learn of the jump. Position, view yaw, walker velocity and the
 * camera's time stamps are read straight after the call, before another frame runs. The second
 * test covers a missing target.
 */
#include "framework/player/player_mover.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/player/camera_control_base.h"
#include "tests/framework/player/walker_fixture.h"

using namespace engine;
using namespace walker_fixture;

namespace {

TEST_F(WalkerTest, AScriptedMovePlacesThePlayerAndTellsTheCamera) {
    auto& camera = rt.createEntity("Main Camera").addComponent<fw::CameraControlBase>();
    Entity& marker = rt.createEntity("start marker");
    marker.transform().setPositionAndRotation({20, 30, -5}, Quaternion::euler(0, 90, 0));
    auto& mover = rt.createEntity("mover").addComponentWith<fw::PlayerMover>(
        [&](fw::PlayerMover& m) { m.playerObj = playerObj; });
    // Walking first gives the player a speed and a place of its own, so the zero velocity below
    // proves a reset.
    hold(0, 1);
    run(0.5f);

    ASSERT_TRUE(mover.callOperation("MovePlayer", &marker));
    float now = static_cast<float>(rt.time().time);
    EXPECT_FLOAT_EQ(camera.movingTime, now);
    EXPECT_FLOAT_EQ(look->playerMovedTime, now);
    EXPECT_NEAR(look->yaw, 90, 1e-3f);
    Vector3 p = position();
    EXPECT_NEAR(p.x, 20, 1e-4f);
    EXPECT_NEAR(p.z, -5, 1e-4f);
    EXPECT_EQ(walker->velocity, Vector3(0, 0, 0));

    // Dropped from 30 m up onto the field: a fall from the marker, not from where the walk was.
    hold(0, 0);
    // The height check keeps a grounded state left over from the walk from ending the loop at
    // once. The 300 frames, five seconds, bound it if the player never lands.
    for (int i = 0; i < 300 && !(walker->grounded && position().y < 2); ++i) rt.step(kFrame);
    EXPECT_GT(player->damageTaken, 100);
}

TEST_F(WalkerTest, AMoveWithoutATargetIsAnErrorAndMovesNothing) {
    auto& mover = rt.createEntity("mover").addComponentWith<fw::PlayerMover>(
        [&](fw::PlayerMover& m) { m.playerObj = playerObj; });
    Vector3 before = position();
    LogCapture log;
    mover.MovePlayer(nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(position(), before);
}

}  // namespace
