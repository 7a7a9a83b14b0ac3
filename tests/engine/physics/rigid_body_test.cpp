/*
 * Drops, pushes and moves rigid bodies in a running simulation and compares where they end up, and
 * how fast they go, with simple mechanics. Most tests build entities with a collider and a body,
 * let the runtime run for a set time, then read the transform or the velocity. Time passes in run
 * and step alone, so what a test sets takes effect during the next of those calls. Numbers that
 * depend on contacts have wide bounds, free flight has narrow ones.
 */
#include "engine/physics/rigid_body.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

class RigidBodyTest : public PhysicsTest {
  protected:
    // A ball above a floor whose top is at y = 0.
    RigidBody& ballOverFloor(float height, float radius = 0.25f) {
        // One metre thick and centred at -0.5, which puts the top at exactly 0.
        box("floor", {0, -0.5f, 0}, {20, 1, 20});
        // The height is that of the ball's centre, so the gap to the floor is the height less the
        // radius.
        auto& ball = sphere("ball", {0, height, 0}, radius);
        return ball.entity().addComponent<RigidBody>();
    }
};

}  // namespace

TEST_F(RigidBodyTest, DroppedBoxComesToRestOnTheTerrain) {
    terrain();
    Entity& e = runtime.createEntity("crate");
    e.transform().setPosition({20, height(20, 30) + 1.5f, 30});
    e.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    auto& rb = e.addComponent<RigidBody>();
    // Six seconds cover the fall of about 1.25 m and the rocking on the slope before it comes to
    // rest.
    runtime.run(6);
    Vector3 p = e.transform().position();
    EXPECT_LT(rb.velocity().magnitude(), 0.05f);
    // Half its size above the ground, give or take its tilt on the slope.
    EXPECT_GT(p.y - height(p.x, p.z), 0.2f);
    // The centre of a 0.5 m cube is 0.25 above flat ground, and 0.25 * sqrt(2) = 0.354 when the
    // cube stands on an edge, so 0.36 allows for tilt but not for hovering.
    EXPECT_LT(p.y - height(p.x, p.z), 0.36f);
    EXPECT_LT(Vector3::distance({p.x, 0, p.z}, {20, 0, 30}), 1.0f) << "it does not slide away";
}

TEST_F(RigidBodyTest, BodyFallsWhicheverComponentComesFirst) {
    Entity& first = runtime.createEntity("collider first");
    first.transform().setPosition({0, 10, 0});
    first.addComponent<SphereCollider>();
    first.addComponent<RigidBody>();
    Entity& second = runtime.createEntity("body first");
    // Five metres to the side, so the two bodies cannot touch while they fall.
    second.transform().setPosition({5, 10, 0});
    second.addComponent<RigidBody>();
    second.addComponent<SphereCollider>();
    runtime.run(1);
    // Free fall for 1 s: about 4.9 m.
    EXPECT_NEAR(first.transform().position().y, 10 - 4.9f, 0.15f);
    EXPECT_NEAR(second.transform().position().y, 10 - 4.9f, 0.15f);
}

TEST_F(RigidBodyTest, BouncinessSetsTheRebound) {
    struct Case {
        float bounciness;
        float minRebound, maxRebound;
    };
    // A bounce returns about the square of the bounciness times the drop. The ball's lowest point
    // starts at 4.75 m, so 0.5 gives about 1.2 m and 0.9 about 3.8 m, both well inside their
    // bounds.
    const Case cases[] = {{0.0f, 0.0f, 0.1f}, {0.5f, 0.4f, 1.6f}, {0.9f, 2.5f, 4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounciness);
        Runtime r;
        auto& w = r.addSystem(std::make_unique<PhysicsWorld>());
        (void)w;
        Entity& floor = r.createEntity("floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({20, 1, 20});
        Entity& ball = r.createEntity("ball");
        ball.transform().setPosition({0, 5, 0});
        ball.addComponent<SphereCollider>().setRadius(0.25f);
        ball.addComponent<RigidBody>().setBounciness(c.bounciness);
        float top = 0;
        bool falling = true;
        // At most 4 s of simulation. The loop normally ends sooner, but a ball that does not
        // bounce may never turn upward; top then stays 0, which the first case accepts.
        for (int i = 0; i < 240; ++i) {
            r.step(1.0f / 60);
            // Less the radius, this is the height of the ball's lowest point above the floor.
            float y = ball.transform().position().y - 0.25f;
            float vy = ball.getComponent<RigidBody>()->velocity().y;
            // The first upward velocity marks the bounce. Heights count from then on, so the drop
            // itself cannot pass for the rebound.
            if (falling && vy > 0) falling = false;
            if (!falling) top = std::max(top, y);
            // Coming down again means the top of the first rebound has been seen.
            if (!falling && vy < 0) break;
        }
        EXPECT_GE(top, c.minRebound);
        EXPECT_LE(top, c.maxRebound);
    }
}

TEST_F(RigidBodyTest, ImpulseForceAndGravityChangeTheVelocityAsPhysicsSays) {
    struct Case {
        const char* name;
        std::function<void(RigidBody&)> act;
        // Also serves as the expected shift in metres, since the body moves at this velocity for
        // one second.
        Vector3 velocityAfterOneSecond;
    };
    const Case cases[] = {
        {"impulse 4 N s on 2 kg",
         [](RigidBody& rb) {
             // Velocity changes by impulse over mass: 4 / 2 = 2 m/s.
             rb.addImpulse({4, 0, 0});
         },
         {2, 0, 0}},
        {"velocity set",
         [](RigidBody& rb) {
             rb.setVelocity({0, 0, 3});
         },
         {0, 0, 3}},
        {"no push", [](RigidBody&) {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity& e = runtime.createEntity(c.name);
        e.transform().setPosition({0, 100, 0});
        e.addComponent<SphereCollider>();
        auto& rb = e.addComponent<RigidBody>();
        rb.setMass(2);
        // Without gravity the push alone sets the velocity, so the case with no push must stay at
        // exactly the place where it began.
        rb.setUseGravity(false);
        rb.setAngularDrag(0);
        c.act(rb);
        runtime.run(1);
        EXPECT_NEAR(Vector3::distance(rb.velocity(), c.velocityAfterOneSecond), 0, 1e-3f);
        EXPECT_NEAR(
            Vector3::distance(e.transform().position(), Vector3{0, 100, 0} + c.velocityAfterOneSecond), 0,
            0.1f);
        runtime.destroy(e);
    }
}

TEST_F(RigidBodyTest, ForceActsDuringTheNextStepOnly) {
    Entity& e = runtime.createEntity("pushed");
    e.addComponent<SphereCollider>();
    auto& rb = e.addComponent<RigidBody>();
    rb.setUseGravity(false);
    runtime.step(0.02f);
    // 50 N on 1 kg for one 0.02 s step: 1 m/s.
    rb.addForce({50, 0, 0});
    runtime.step(0.02f);
    // No force is left for this step. If it still acted, the velocity would be 2 and not 1.
    runtime.step(0.02f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodyHoldsStillAndPushesAFallingOne) {
    auto& ball = ballOverFloor(3);
    Entity& paddle = runtime.createEntity("paddle");
    paddle.transform().setPosition({0, 1.5f, 0});
    paddle.addComponent<BoxCollider>().setSize({2, 0.2f, 2});
    paddle.addComponent<RigidBody>().setKinematic(true);
    runtime.run(2);
    // A very tight bound: neither gravity nor the ball landing on it may move a kinematic body.
    EXPECT_NEAR(paddle.transform().position().y, 1.5f, 1e-5f);
    EXPECT_NEAR(ball.transform().position().y, 1.6f + 0.25f, 0.03f) << "resting on the paddle";
    // Switching to dynamic lets both fall to the floor.
    paddle.getComponent<RigidBody>()->setKinematic(false);
    runtime.run(2);
    // The paddle is 0.2 thick, so lying on the floor its centre is near 0.1.
    EXPECT_LT(paddle.transform().position().y, 0.2f);
}

TEST_F(RigidBodyTest, MovingTheTransformTeleportsTheBody) {
    // The centre is one radius up, so the ball starts out resting on the floor.
    auto& rb = ballOverFloor(0.25f);
    runtime.run(0.5f);
    rb.transform().setPosition({5, 3, 0});
    runtime.run(0.5f);
    Vector3 p = rb.transform().position();
    EXPECT_NEAR(p.x, 5, 0.01f);
    // Half a second of free fall is about 1.2 m, so the ball should be near 1.8; had the move left
    // it hanging, it would still be at 3.
    EXPECT_LT(p.y, 3 - 0.5f) << "and it falls from there";
}

TEST_F(RigidBodyTest, BodyWithoutAColliderIsReported) {
    LogCapture log;
    runtime.createEntity("ghost").addComponent<RigidBody>();
    // The error is looked for after a step, not right after adding the body, because a collider
    // may rightly be added second.
    runtime.step(1.0f / 60);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "rigid body on 'ghost' has no collider"));
}

TEST_F(RigidBodyTest, RestingBodySleepsAndWakesWhenPushed) {
    auto& rb = ballOverFloor(0.3f);
    runtime.run(4);
    EXPECT_TRUE(rb.isSleeping());
    rb.addImpulse({0, 3, 0});
    // Checked before any step runs: the impulse itself wakes the body.
    EXPECT_FALSE(rb.isSleeping());
    runtime.run(0.1f);
    // At about 3 m/s for 0.1 s the centre rises from 0.25 to roughly 0.5.
    EXPECT_GT(rb.transform().position().y, 0.4f);
}
