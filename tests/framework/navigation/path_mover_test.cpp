/*
 * Walks an agent along waypoint paths on a baked flat navigation mesh and watches which waypoint
 * the mover heads for. The fixture builds mesh, path and walker but leaves the mover idle, so a
 * test picks the loop mode, calls setPath and steps the runtime. The tests cover order and
 * halting, the three loop modes, restarting, stopping, speed, starting on enable, and paths given
 * as points or left empty.
 */
#include "framework/navigation/path_mover.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_test_worlds.h"
#include "engine/nav/nav_world.h"
#include "framework/navigation/waypoint_path.h"

using namespace engine;
using fw::PathLoopMode;
using fw::PathMover;
using fw::WaypointPath;

namespace {

constexpr float kFrame = 1.0f / 60;

// Height is dropped, so the agent's own height above the ground cannot affect the distances.
float flatDistance(Vector3 a, Vector3 b) {
    return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// Open flat ground, a deer-like walker at (5, 5) and a three-waypoint path laid out as child
// objects of a path object.
class PathMoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NavGeometry g;
        g.terrain = navtest::flatTerrain(40);
        std::string error;
        std::shared_ptr<NavMesh> mesh = NavMesh::bake(g, {}, error);
        // A fatal failure in SetUp keeps the test body from running, so no test uses the pointers
        // set below while they are null.
        ASSERT_TRUE(mesh) << error;
        rt.addSystem(std::make_unique<NavWorld>()).setNavMesh(mesh);
        Entity& p = rt.createEntity("path");
        // The children are made in the order the tests expect them to be visited.
        for (Vector3 at : kWaypoints) rt.createEntity("waypoint", &p.transform()).transform().setPosition(at);
        path = &p.addComponent<WaypointPath>();
        Entity& deer = rt.createEntity("deer");
        deer.transform().setPosition({5, 0, 5});
        agent = &deer.addComponent<NavAgent>();
        agent->setSpeed(6);
        // Off from the outset, so the walker waits until a test gives it a path.
        mover = &deer.addComponentWith<PathMover>([](PathMover& m) { m.moveOnStart = false; });
    }

    // Steps up to `seconds`, noting each waypoint the mover turns to, in order.
    std::vector<int> run(float seconds) {
        // Begins with the current target and adds an entry when it changes; -1 stands for no
        // target, as at the end of a Once path.
        std::vector<int> heads{mover->targetWaypoint()};
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            rt.step(kFrame);
            if (mover->targetWaypoint() != heads.back()) heads.push_back(mover->targetWaypoint());
        }
        return heads;
    }

    Vector3 position() const { return agent->transform().position(); }

    static constexpr Vector3 kWaypoints[] = {{10, 0, 10}, {30, 0, 10}, {30, 0, 30}};
    Runtime rt;
    WaypointPath* path = nullptr;
    NavAgent* agent = nullptr;
    PathMover* mover = nullptr;
};

}  // namespace

TEST_F(PathMoverTest, FollowsTheWaypointsInOrderAndHaltsAtTheEndOfAOncePath) {
    mover->loopMode = PathLoopMode::Once;
    mover->setPath(path);
    EXPECT_TRUE(mover->approachFirst);
    // The fixture turned this off, so setPath must have turned it on again.
    EXPECT_TRUE(mover->moveOnStart);
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    // Capped at 20 s, so a mover that never finishes fails the check below instead of hanging the
    // test.
    for (int i = 0; i < 60 * 20 && mover->isFollowing(); ++i) {
        rt.step(kFrame);
        for (int w = 0; w < 3; ++w)
            nearest[w] = std::min(nearest[w], flatDistance(position(), kWaypoints[w]));
    }
    EXPECT_FALSE(mover->isFollowing());
    // Waypoints on the way need only be passed within the reach distance, while the last one is
    // walked up to, hence the tighter limit below.
    EXPECT_LT(nearest[0], mover->reachDistance + 0.1f);
    EXPECT_LT(nearest[1], mover->reachDistance + 0.1f);
    EXPECT_LT(flatDistance(position(), kWaypoints[2]), 0.15f);
    Vector3 end = position();
    for (int i = 0; i < 60; ++i) rt.step(kFrame);
    EXPECT_LT(flatDistance(position(), end), 0.01f);
}

TEST_F(PathMoverTest, LoopModesDecideWhatFollowsTheLastWaypoint) {
    struct Case {
        PathLoopMode mode;
        std::vector<int> heads;
    };
    const Case cases[] = {{PathLoopMode::Loop, {0, 1, 2, 0, 1}},
                          {PathLoopMode::PingPong, {0, 1, 2, 1, 0, 1}},
                          {PathLoopMode::Once, {0, 1, 2, -1}}};
    for (const Case& c : cases) {
        // The previous case leaves the walker somewhere along the path, so it is put back at the
        // start.
        agent->warp({5, 0, 5});
        mover->loopMode = c.mode;
        mover->setPath(path);
        // Ample time: the longest list, PingPong, needs about 87 m, some 14.5 s at 6 m/s.
        std::vector<int> heads = run(40);
        // Looping modes run on past the listed heads, so the extra ones are cut off. A run with
        // too few heads keeps its shorter length and still fails.
        heads.resize(std::min(heads.size(), c.heads.size()));
        EXPECT_EQ(heads, c.heads) << static_cast<int>(c.mode);
    }
}

TEST_F(PathMoverTest, TheSamePathAgainRestartsFromItsStartPoint) {
    mover->setPath(path);
    // Waits until the walker is on the last leg, so going back to waypoint 0 differs from simply
    // carrying on.
    for (int i = 0; i < 60 * 20 && mover->targetWaypoint() != 2; ++i) rt.step(kFrame);
    ASSERT_EQ(mover->targetWaypoint(), 2);
    mover->setPath(path);
    EXPECT_EQ(mover->targetWaypoint(), 0);
    float before = flatDistance(position(), kWaypoints[0]);
    for (int i = 0; i < 60; ++i) rt.step(kFrame);
    // One second at 6 m/s could close 6 m; asking for 3 leaves room to turn and speed up.
    EXPECT_LT(flatDistance(position(), kWaypoints[0]), before - 3.0f);  // heading back to it
}

TEST_F(PathMoverTest, StopEndsTheFollowingAndHaltsTheAgent) {
    mover->setPath(path);
    for (int i = 0; i < 60; ++i) rt.step(kFrame);
    mover->stop();
    EXPECT_FALSE(mover->isFollowing());
    EXPECT_TRUE(agent->isStopped());
    Vector3 held = position();
    for (int i = 0; i < 120; ++i) rt.step(kFrame);
    EXPECT_LT(flatDistance(position(), held), 1e-3f);
}

TEST_F(PathMoverTest, ChangeSpeedSetsTheAgentsSpeed) {
    mover->setPath(path);
    mover->changeSpeed(2);
    for (int i = 0; i < 120; ++i) rt.step(kFrame);
    EXPECT_NEAR(agent->velocity().magnitude(), 2.0f, 0.05f);
}

// Without approaching first, the walker is put straight onto the start point; with moveOnStart
// it sets off as soon as it is enabled.
TEST_F(PathMoverTest, MoveOnStartWithoutApproachPutsTheWalkerOnThePath) {
    // Disabled while being set up, so that enabling it again is what triggers the start.
    mover->setEnabled(false);
    mover->path = path;
    mover->startPoint = 1;
    mover->moveOnStart = true;
    mover->approachFirst = false;
    mover->setEnabled(true);
    EXPECT_LT(flatDistance(position(), kWaypoints[1]), 0.05f);
    // The walker already stands on start point 1, so it heads for the next.
    EXPECT_EQ(mover->targetWaypoint(), 2);
    for (int i = 0; i < 60; ++i) rt.step(kFrame);
    // Waypoints 1 and 2 are 20 m apart, and at least 3 m of that must be covered in the second.
    EXPECT_LT(flatDistance(position(), kWaypoints[2]), 20.0f - 3.0f);
}

TEST_F(PathMoverTest, APathOfListedPointsIsFollowedAndAnEmptyOneRefused) {
    Entity& e = rt.createEntity("listed");
    auto& listed = e.addComponent<WaypointPath>();
    listed.points = {{8, 0, 30}, {8, 0, 35}};
    mover->loopMode = PathLoopMode::Once;
    mover->setPath(&listed);
    for (int i = 0; i < 60 * 15 && mover->isFollowing(); ++i) rt.step(kFrame);
    EXPECT_LT(flatDistance(position(), {8, 0, 35}), 0.15f);

    // Must exist before setPath is given the empty path, so that the error is captured.
    LogCapture log;
    auto& empty = rt.createEntity("empty").addComponent<WaypointPath>();
    mover->setPath(&empty);
    EXPECT_FALSE(mover->isFollowing());
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "no waypoints"));
}
