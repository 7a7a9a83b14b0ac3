#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_test_worlds.h"
#include "engine/nav/nav_world.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The mesh lies up to a voxel (0.1 m) above the ground it was baked from, so arrival is judged
// on the ground plane.
float flatDistance(Vector3 a, Vector3 b) {
    return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// A 40 m square of flat ground with a wall across the middle: from z = 10 to z = 30 an agent
// must go round one of its ends (x = 12 or x = 28).
class NavAgentTest : public ::testing::Test {
  protected:
    static constexpr NavBox kWall{{20, 0, 20}, {8, 2, 0.5f}};

    void SetUp() override {
        NavGeometry g;
        g.terrain = navtest::flatTerrain(40);
        g.boxes.push_back(kWall);
        std::string error;
        std::shared_ptr<NavMesh> mesh = NavMesh::bake(g, {}, error);
        ASSERT_TRUE(mesh) << error;
        world = &rt.addSystem(std::make_unique<NavWorld>());
        world->setNavMesh(mesh);
    }

    NavAgent& spawn(Vector3 at) {
        Entity& e = rt.createEntity("walker");
        e.transform().setPosition(at);
        return e.addComponent<NavAgent>();
    }

    // Steps until the agent's path is planned (a few frames at most).
    void stepUntilPlanned(NavAgent& a) {
        for (int i = 0; i < 30 && a.pathPending(); ++i) rt.step(kFrame);
        ASSERT_TRUE(a.hasPath());
    }

    static bool insideWall(Vector3 p) {
        return std::abs(p.x - kWall.center.x) < kWall.halfExtents.x &&
               std::abs(p.z - kWall.center.z) < kWall.halfExtents.z;
    }

    Runtime rt;
    NavWorld* world = nullptr;
};

}  // namespace

TEST_F(NavAgentTest, WalksRoundAWallToItsDestination) {
    NavAgent& a = spawn({20, 0, 10});
    Vector3 goal(20, 0, 30);
    ASSERT_TRUE(a.setDestination(goal));
    EXPECT_TRUE(a.pathPending());
    EXPECT_TRUE(std::isinf(a.remainingDistance()));
    stepUntilPlanned(a);
    float planned = a.remainingDistance();
    EXPECT_GT(planned, 25.0f);  // round an end of the wall, not the 20 m straight through it
    float walked = 0;
    Vector3 last = a.transform().position();
    for (int i = 0; i < 60 * 30 && flatDistance(a.transform().position(), goal) > 0.1f; ++i) {
        rt.step(kFrame);
        Vector3 now = a.transform().position();
        ASSERT_FALSE(insideWall(now)) << "frame " << i << " at " << now.x << "," << now.z;
        walked += Vector3::distance(last, now);
        last = now;
    }
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
    EXPECT_NEAR(walked, planned, planned * 0.1f);
    EXPECT_LT(a.remainingDistance(), 0.1f);
    for (int i = 0; i < 30; ++i) rt.step(kFrame);
    EXPECT_LT(a.velocity().magnitude(), 0.01f);  // it halts there rather than circling
}

// A placement or warp further from the mesh than the search extents is not on the mesh, and
// such an agent takes no destination.
TEST_F(NavAgentTest, OnlyAgentsNearTheMeshAreOnIt) {
    struct Place {
        const char* name;
        Vector3 at;
        bool onMesh;
    };
    const Place places[] = {{"on the ground", {5, 0, 5}, true},
                            {"a little above it", {5, 1.5f, 5}, true},
                            {"high above it", {5, 50, 5}, false},
                            {"far beside the map", {-30, 0, 5}, false},
                            {"deep below it", {5, -20, 5}, false}};
    for (const Place& p : places) {
        NavAgent& a = spawn(p.at);
        EXPECT_EQ(a.isOnNavMesh(), p.onMesh) << p.name;
        EXPECT_EQ(a.setDestination({35, 0, 35}), p.onMesh) << p.name;
        rt.destroy(a.entity());
    }
    NavAgent& a = spawn({5, 0, 5});
    EXPECT_FALSE(a.warp({5, 50, 5}));
    EXPECT_TRUE(a.isOnNavMesh());
    a.transform().setPosition({5, 50, 5});  // a script carries it off
    rt.step(kFrame);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_TRUE(a.warp({6, 0.5f, 6}));
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.2f);  // put down on the ground
}

// A faster top speed is reached as quick as the acceleration allows; a slower one holds at
// once, however gentle the acceleration.
TEST_F(NavAgentTest, ASpeedChangeHoldsFromTheNextFrame) {
    NavAgent& a = spawn({5, 0, 5});
    a.setSpeed(2);
    a.setAcceleration(1000);
    ASSERT_TRUE(a.setDestination({35, 0, 5}));
    for (int i = 0; i < 60; ++i) rt.step(kFrame);
    struct Change {
        float speed, acceleration;
    };
    for (Change c : {Change{6, 1000}, Change{1, 8}, Change{4, 1000}}) {
        a.setSpeed(c.speed);
        a.setAcceleration(c.acceleration);
        Vector3 before = a.transform().position();
        rt.step(kFrame);
        float moved = Vector3::distance(before, a.transform().position());
        EXPECT_NEAR(moved, c.speed * kFrame, 0.05f * c.speed * kFrame) << c.speed;
    }
}

TEST_F(NavAgentTest, StopHaltsAtOnceAndResumeGoesOn) {
    NavAgent& a = spawn({5, 0, 5});
    Vector3 goal(35, 0, 5);
    ASSERT_TRUE(a.setDestination(goal));
    for (int i = 0; i < 60; ++i) rt.step(kFrame);
    a.stop();
    Vector3 held = a.transform().position();
    for (int i = 0; i < 60; ++i) rt.step(kFrame);
    EXPECT_LT(Vector3::distance(a.transform().position(), held), 1e-3f);
    EXPECT_TRUE(a.isStopped());
    EXPECT_TRUE(a.hasPath());
    // A new destination while stopped is planned but not walked until resumed.
    ASSERT_TRUE(a.setDestination({35, 0, 35}));
    for (int i = 0; i < 30; ++i) rt.step(kFrame);
    EXPECT_LT(Vector3::distance(a.transform().position(), held), 1e-3f);
    a.resume();
    for (int i = 0; i < 60 * 20; ++i) rt.step(kFrame);
    EXPECT_LT(flatDistance(a.transform().position(), {35, 0, 35}), 0.1f);
}

TEST_F(NavAgentTest, ANewDestinationKeepsAnAgentWithAPathOnItsWayWhileItIsPlanned) {
    NavAgent& a = spawn({5, 0, 5});
    ASSERT_TRUE(a.setDestination({35, 0, 5}));
    EXPECT_FALSE(a.hasPath()) << "the first path is still being planned";
    stepUntilPlanned(a);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(a.setDestination({35, 0, 5.0f + static_cast<float>(i)}));
        EXPECT_TRUE(a.hasPath()) << i;
        rt.step(kFrame);
    }
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    ASSERT_TRUE(a.setDestination({35, 0, 35}));
    EXPECT_FALSE(a.hasPath()) << "after a reset there is no old path to walk";
}

TEST_F(NavAgentTest, FacesItsVelocityTurningAtItsAngularSpeed) {
    NavAgent& a = spawn({5, 0, 5});
    a.setAngularSpeed(90);
    a.setAcceleration(100);
    ASSERT_TRUE(a.setDestination({35, 0, 5}));  // due +X: a quarter turn from +Z
    stepUntilPlanned(a);
    rt.step(kFrame);
    float turned = Quaternion::angle(Quaternion::identity(), a.transform().rotation());
    EXPECT_GT(turned, 0.5f);
    EXPECT_LE(turned, 90 * kFrame * 2 + 1e-3f);
    for (int i = 0; i < 90; ++i) rt.step(kFrame);
    EXPECT_GT(Vector3::dot(a.transform().forward(), Vector3::right()), 0.999f);
}

TEST_F(NavAgentTest, APausedGameMovesNoAgent) {
    NavAgent& a = spawn({5, 0, 5});
    ASSERT_TRUE(a.setDestination({35, 0, 5}));
    for (int i = 0; i < 30; ++i) rt.step(kFrame);
    rt.setTimeScale(0);
    Vector3 held = a.transform().position();
    for (int i = 0; i < 30; ++i) rt.step(kFrame);
    EXPECT_EQ(a.transform().position(), held);
}

TEST(NavAgentWithoutWorldTest, AnAgentWithoutANavWorldSaysSoAndStaysPut) {
    Runtime rt;
    LogCapture log;
    Entity& e = rt.createEntity("lost");
    NavAgent& a = e.addComponent<NavAgent>();
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "no NavWorld"));
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.setDestination({1, 0, 1}));
    EXPECT_FALSE(a.hasPath());
    rt.step(kFrame);
    EXPECT_EQ(e.transform().position(), Vector3::zero());
}

// Each scene brings its own mesh: loading one drops the old mesh, and an agent kept across the
// load stands on the new one.
TEST(NavWorldScenesTest, ASceneLoadSwapsTheMeshUnderKeptAgents) {
    Runtime rt;
    auto& world = rt.addSystem(std::make_unique<NavWorld>());
    auto meshOf = [](float size) {
        NavGeometry g;
        g.terrain = navtest::flatTerrain(size);
        std::string error;
        return std::shared_ptr<const NavMesh>(NavMesh::bake(g, {}, error));
    };
    std::shared_ptr<const NavMesh> small = meshOf(20), large = meshOf(60);
    rt.addScene({"small", nullptr, [&](Runtime&, std::any&) { world.setNavMesh(small); }});
    rt.addScene({"large", nullptr, [&](Runtime&, std::any&) { world.setNavMesh(large); }});
    ASSERT_TRUE(rt.loadSceneNow(0));
    Entity& e = rt.createEntity("kept");
    e.transform().setPosition({10, 0, 10});
    rt.keepAcrossLoads(e);
    NavAgent& a = e.addComponent<NavAgent>();
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.setDestination({50, 0, 50}));  // beyond the small map
    rt.loadScene(1);
    rt.step(kFrame);
    EXPECT_EQ(world.navMesh(), large);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.setDestination({50, 0, 50}));
}
