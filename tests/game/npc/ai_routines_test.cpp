#include <cmath>
#include <vector>

#include "game/npc/npc_world.h"

namespace gametest {
namespace {

using engine::Vector3;

class AiRoutines : public NpcWorld {
  protected:
    /// The indexes of the waypoints approached, in order, over `s` seconds.
    std::vector<int> visits(const NpcRig& r, fw::WaypointGroup& g, float s) {
        std::vector<int> order;
        for (float t = 0; t < s; t += GameWorld::kFrame) {
            const int i = g.indexOf(r.brain->currentWaypoint());
            if (order.empty() || order.back() != i) order.push_back(i);
            frames(1);
        }
        return order;
    }
    /// A poacher far from the player and a few metres from the group, walking briskly so a patrol takes
    /// seconds, not minutes.
    NpcRig patroller(fw::WaypointGroup& g, bool once = false) {
        NpcRig r;
        engine::Runtime::WakeBatch batch(world.rt);
        r = NpcRig::build(world.rt, nullptr, poacher({52, 0, 52}), &g);
        r.brain->walkSpeed = 4;
        r.brain->patrolOnce = once;
        return r;
    }
};

TEST_F(AiRoutines, APatrolWalksItsGroupForthAndBack) {
    fw::WaypointGroup& g = group({{60, 0, 60}, {60, 0, 68}, {68, 0, 68}, {68, 0, 60}});
    NpcRig r = patroller(g);
    const std::vector<int> order = visits(r, g, 24);
    ASSERT_GE(order.size(), 7u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 7), (std::vector<int>{0, 1, 2, 3, 2, 1, 0}));
}

TEST_F(AiRoutines, APatrolOnceStandsWatchAtTheLastWaypoint) {
    fw::WaypointGroup& g = group({{60, 0, 60}, {60, 0, 68}, {68, 0, 68}});
    NpcRig r = patroller(g, true);
    seconds(20);
    EXPECT_EQ(g.indexOf(r.brain->currentWaypoint()), 2);
    EXPECT_LT(Vector3::distance(r.brain->post(), {68, 0, 68}), 0.01f);
    EXPECT_LT(Vector3::distance(r.npc->transform().position(), {68, 0, 68}), 2.6f);
    EXPECT_EQ(r.brain->footstepInterval(), -1) << "standing";
}

TEST_F(AiRoutines, ASingleWaypointGroupIsAPostToStandAt) {
    fw::WaypointGroup& g = group({{70, 0, 70}});
    NpcRig r = patroller(g);
    seconds(12);
    EXPECT_LT(Vector3::distance(r.brain->post(), {70, 0, 70}), 0.01f);
    EXPECT_LT(Vector3::distance(r.npc->transform().position(), {70, 0, 70}), 2.6f);
    EXPECT_EQ(r.brain->footstepInterval(), -1);
}

TEST_F(AiRoutines, ItShootsOnlyStrictlyInsideShootRange) {
    // Facing the player; the distance is measured as the attack measures it, position to position.
    for (const float margin : {0.0f, 0.05f}) {
        NpcRig r = npc(poacher({0, 0, 10}));
        r.brain->shootRange = Vector3::distance(r.npc->transform().position(), playerPosition()) + margin;
        seconds(3);
        EXPECT_EQ(r.attack->lastShotTime > 0, margin > 0) << margin;
        if (margin == 0) {
            EXPECT_LT(Vector3::angle(r.npc->transform().forward(), -r.npc->transform().position()), 3)
                << "at exactly the range it still turns to face the player";
        }
        world.rt.destroy(*r.npc);
        frames(1);
    }
}

TEST_F(AiRoutines, ItTurnsToFaceTheTargetBeforeTheFirstShot) {
    // Off the player's world axes (a turn along one ends at once), well off its facing.
    NpcRig r = npc(poacher({4, 0, 10}, 180 + 60));
    float angleAtShot = -1;
    for (int i = 0; i < 240 && angleAtShot < 0; ++i) {
        const float before = r.attack->lastShotTime;
        frames(1);
        if (r.attack->lastShotTime != before) {
            const Vector3 to = playerPosition() - r.npc->transform().position();
            angleAtShot = Vector3::angle(r.npc->transform().forward(), {to.x, 0, to.z});
        }
    }
    ASSERT_GE(angleAtShot, 0) << "it shot";
    EXPECT_LT(angleAtShot, 3);
}

TEST_F(AiRoutines, ItsShotsHurtThePlayerThroughTheDamageEntryPoint) {
    NpcData d = poacher({0, 0, 8});
    d.attack.inaccuracy = 0;
    d.attack.damage = 7;
    npc(d);
    const float before = p->hitPoints;
    seconds(4);
    EXPECT_LT(p->hitPoints, before);
    EXPECT_FLOAT_EQ(std::fmod(before - p->hitPoints, 7.0f), 0) << "whole shots of 7";
}

TEST_F(AiRoutines, ATargetBeyondTheAttackRangeIsDroppedAndTheWatchResumesAtWalkingSpeed) {
    NpcData d = poacher({0, 0, 12});
    d.attack.shootRange = 2;  // it chases, never shoots
    NpcRig r = npc(d);
    seconds(1.6f);
    ASSERT_EQ(r.brain->target.get(), &player());
    playerAt({0, 1, -60});
    seconds(1.5f);
    EXPECT_EQ(r.brain->target.get(), nullptr);
    EXPECT_EQ(r.attack->lastShotTime, -100);
}

TEST_F(AiRoutines, ADeadNpcStopsForGood) {
    NpcRig r = npc(poacher({0, 0, 8}));
    ASSERT_EQ(r.hitPoints->AIComponent.get(), r.brain) << "the hit points find their own brain";
    seconds(0.5f);
    r.hitPoints->ApplyDamage(1000, {}, {}, nullptr, true, false, nullptr, 0);
    const float shot = r.attack->lastShotTime;
    seconds(4);
    EXPECT_FALSE(r.brain->enabled());
    EXPECT_EQ(r.attack->lastShotTime, shot);
}

// An NPC target that falls out of range is dropped by the chase; the attack then ends where it
// has no target to go to, whether or not the NPC was pursuing a leaning player before.
TEST_F(AiRoutines, AnNpcTargetDroppedForRangeEndsTheAttackWithoutATarget) {
    for (bool pursuing : {true, false}) {
        SCOPED_TRACE(pursuing);
        NpcRig hunter = npc(poacher({0, 0, 20}));
        NpcRig quarry = npc(ranger({5, 0, 20}));
        seconds(1.2f);
        ASSERT_EQ(hunter.brain->TargetAIComponent.get(), quarry.brain);
        hunter.brain->pursueTarget = pursuing;
        hunter.brain->timeout = now() + 6;  // still searching when the target is dropped
        hunter.brain->attackRange = hunter.brain->attackRangeAmt = 3;
        seconds(1.5f);
        EXPECT_EQ(hunter.brain->target.get(), nullptr);
        EXPECT_TRUE(hunter.brain->enabled());
        world.rt.destroy(*hunter.npc);
        world.rt.destroy(*quarry.npc);
        frames(1);
    }
}

// A point straight along a world axis from the NPC (the x or the z difference exactly 0) ends the
// turn at once; any other point is turned towards.
TEST_F(AiRoutines, ATurnTowardsAPointAlongAWorldAxisEndsAtOnce) {
    struct Case {
        Vector3 offset;
        bool turns;
    };
    for (const Case c : {Case{{0, 0, 10}, false}, Case{{10, 0, 0}, false}, Case{{-10, 0, 0}, false},
                         Case{{10, 0, 10}, true}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.z);
        NpcRig r = npc(ranger({50, 0, 50}, 200));
        seconds(0.5f);
        const float before = r.npc->transform().eulerAngles().y;
        r.brain->startRoutine(r.brain->RotateTowards(r.npc->transform().position() + c.offset, 20, 2, false));
        seconds(1);
        EXPECT_EQ(std::abs(r.npc->transform().eulerAngles().y - before) > 1, c.turns);
        world.rt.destroy(*r.npc);
        frames(1);
    }
}

}  // namespace
}  // namespace gametest
