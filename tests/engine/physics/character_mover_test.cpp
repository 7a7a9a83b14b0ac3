/*
 * Drives a CharacterMover with direct move calls and checks where its feet end up, what its
 * collision flags say and whether it counts as grounded. The fixture settles the mover on a floor;
 * tests then place steps, walls, ramps or a ceiling and move it against them. Expected stops are
 * worked out from the obstacle's face, less the 0.4 m radius and a skin of 0.02 m. Tests that loop
 * over cases share one mover, so each pass puts it back at the start and destroys its obstacle at
 * the end.
 */
#include "engine/physics/character_mover.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// A floor with its top at y = 0 and a capsule (radius 0.4, height 2) standing on it at the
// origin; the entity sits at the capsule's feet.
class MoverTest : public PhysicsTest {
  protected:
    void SetUp() override {
        box("floor", {0, -0.5f, 0}, {40, 1, 40});
        Entity& e = runtime.createEntity("walker");
        // Differs from the floor's layer 0, so a test can ignore this layer against another
        // without losing the floor.
        e.setLayer(10);
        e.transform().setPosition({0, 0.05f, 0});
        mover = &e.addComponent<CharacterMover>();
        mover->setRadius(0.4f);
        mover->setHeight(2);
        // Half the height, which puts the bottom of the capsule at the entity's own position.
        mover->setCenter({0, 1, 0});
        settle();
    }
    void settle() {
        // Five moves ask for 1 m downward in all, far more than the starting gap, so the mover
        // ends at rest on the floor and its last move was one that touched it.
        for (int i = 0; i < 5; ++i) mover->move({0, -0.2f, 0});
    }
    // Walks `frames` steps of `step` metres each, with a little gravity as a walker would.
    void walk(Vector3 step, int frames) {
        for (int i = 0; i < frames; ++i) mover->move(step + Vector3{0, -0.05f, 0});
    }
    Vector3 feet() const { return mover->transform().position(); }
    CharacterMover* mover = nullptr;
};

}  // namespace

TEST_F(MoverTest, StandsOnTheFloorAndIsGrounded) {
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(feet().y, 0.02f, 0.01f) << "a skin above the floor";
    auto flags = mover->move({0, 0.5f, 0});
    EXPECT_FALSE(flags.below);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_NEAR(feet().y, 0.52f, 0.01f);
}

TEST_F(MoverTest, StepsUpOnlyUpToItsStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        // Centred at half its height, the step has its bottom on the floor and its top at
        // stepHeight. Its front face is at z = 2.
        auto& step = box("step", {0, c.stepHeight / 2, 3}, {4, c.stepHeight, 2});
        mover->transform().setPosition({0, 0.02f, 0});
        settle();
        walk({0, 0, 0.1f}, 40);
        if (c.climbs) {
            EXPECT_GT(feet().z, 3.0f);
            EXPECT_NEAR(feet().y, c.stepHeight + 0.02f, 0.02f);
        } else {
            // Stopped by the face at z = 2, less radius and skin: 1.58.
            EXPECT_NEAR(feet().z, 2 - 0.4f - 0.02f, 0.03f);
            EXPECT_NEAR(feet().y, 0.02f, 0.02f);
            EXPECT_TRUE(mover->collisionFlags().sides);
        }
        EXPECT_TRUE(mover->isGrounded());
        // The next case puts its step in the same place, so this one has to go first.
        runtime.destroy(step.entity());
        frames(1);
    }
}

TEST_F(MoverTest, StopsAtAWallAndSlidesAlongIt) {
    box("wall", {0, 1.5f, 3}, {40, 3, 1});
    walk({0, 0, 0.1f}, 40);
    // The wall is 1 m thick around z = 3, so its near face is at 2.5 and the mover stops at 2.08.
    EXPECT_NEAR(feet().z, 2.5f - 0.4f - 0.02f, 0.03f);
    EXPECT_TRUE(mover->collisionFlags().sides);
    EXPECT_NEAR(feet().x, 0, 1e-3f);

    // At 45 degrees into it: the part along the wall is kept.
    float x = feet().x;
    walk({0.07f, 0, 0.07f}, 20);
    EXPECT_NEAR(feet().z, 2.5f - 0.4f - 0.02f, 0.03f);
    // Twenty steps of 0.07 m make 1.4 m sideways, nearly all of which must survive the contact.
    EXPECT_NEAR(feet().x - x, 20 * 0.07f, 0.1f);
}

TEST_F(MoverTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        Entity& ramp = runtime.createEntity("ramp");
        // A long slab tilted about X, rising toward +Z, its low edge sunk below the floor at z = 2.
        ramp.transform().setEulerAngles({-c.degrees, 0, 0});
        Vector3 along = ramp.transform().forward();
        // From the foot at z = 2, go half the slab's length up the slope, then half its thickness
        // down along its normal. That leaves the low edge of the top face at y = 0, z = 2.
        ramp.transform().setPosition(Vector3{0, 0, 2} + along * 5 - ramp.transform().up() * 0.5f);
        ramp.addComponent<BoxCollider>().setSize({6, 1, 10});
        mover->transform().setPosition({0, 0.02f, 0});
        settle();
        walk({0, 0, 0.1f}, 50);
        if (c.climbs) {
            // The walk asks for 5 m, about 3 m of it past the foot of the ramp. At 20 degrees that
            // is a rise of about 1.09 m.
            EXPECT_GT(feet().y, 1.0f);
            EXPECT_TRUE(mover->isGrounded());
        } else {
            EXPECT_LT(feet().y, 0.4f);
            EXPECT_LT(feet().z, 2.0f);
        }
        runtime.destroy(ramp);
        frames(1);
    }
}

TEST_F(MoverTest, HitsTheCeilingOnTheWayUp) {
    box("ceiling", {0, 3, 0}, {10, 0.2f, 10});
    auto flags = mover->move({0, 2, 0});
    EXPECT_TRUE(flags.above);
    // The head is 2 m above the feet and the ceiling's underside is at 2.9.
    EXPECT_NEAR(feet().y + 2, 2.9f - 0.02f, 0.03f);
}

TEST_F(MoverTest, PassesThroughWhatItsLayerIgnoresAndThroughTriggers) {
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&, BoxCollider& wall)> apply;
        bool passes;
    };
    const Case cases[] = {
        {"solid wall", [](PhysicsWorld&, BoxCollider&) {}, false},
        {"ignored layers", [](PhysicsWorld& w, BoxCollider&) { w.ignoreLayerCollision(9, 10); }, true},
        {"ignored pair", [this](PhysicsWorld& w, BoxCollider& wall) { w.ignoreCollision(wall, *mover); },
         true},
        {"trigger", [](PhysicsWorld&, BoxCollider& wall) { wall.setTrigger(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& wall = box("wall", {0, 1.5f, 3}, {40, 3, 1}, 9);
        c.apply(physics, wall);
        mover->transform().setPosition({0, 0.02f, 0});
        settle();
        walk({0, 0, 0.1f}, 50);
        // The far side of the wall is at z = 3.5 and the walk asks for 5 m, so only a mover that
        // went through gets beyond 4; a blocked one stays near 2.08.
        EXPECT_EQ(feet().z > 4, c.passes);
        // The layer setting outlasts the wall. Left on, it would let the mover through in the
        // later cases whatever their own setup did.
        physics.ignoreLayerCollision(9, 10, false);
        runtime.destroy(wall.entity());
        frames(1);
    }
}

TEST_F(MoverTest, IsAColliderForQueries) {
    auto hit = physics.raycast({0, 1, -5}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->entity()->name(), "walker");
    walk({0.1f, 0, 0}, 20);
    // No frame runs between the walk and this ray, so move itself must have brought the collider
    // along.
    EXPECT_EQ(firstHit({2, 1, -5}, {0, 0, 1}), "walker") << "queries see it where it moved";
}

TEST_F(MoverTest, MovingWhileDisabledIsAnError) {
    mover->setEnabled(false);
    LogCapture log;
    Vector3 before = feet();
    mover->move({1, 0, 0});
    // Compared exactly: a refused move must not shift the mover at all, not even by a skin.
    EXPECT_EQ(feet(), before);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "character mover on 'walker'"));
}
