#include "game/wildlife/dear_controller_script.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "framework/navigation/path_mover.h"
#include "game/wildlife/character_damage.h"
#include "game/scenes/deer_rig.h"
#include "game/wildlife/deer_world.h"

using engine::Vector3;

namespace {

constexpr int kFramesPerSecond = 60;

// A standing deer at (50, 0, 50) on the field, its three paths starting at different points so
// the one it follows shows where it went.
class DeerTest : public gametest::DeerWorld {
protected:
    DeerRig spawn(Vector3 at = {50, 0, 50}, bool walking = false) {
        AnimalData a;
        a.name = "STAG 1";
        a.tag = "Flesh";
        a.position = at;
        a.walk = walking;
        a.walkPath = {at + Vector3{10, 0, 0}, at + Vector3{10, 0, 10}, at + Vector3{0, 0, 10}};
        a.startlePath = {at + Vector3{0, 0, -10}, at + Vector3{30, 0, -30}, at + Vector3{60, 0, -50}};
        a.hitPath = {at + Vector3{-10, 0, 0}, at + Vector3{-40, 0, 30}, at + Vector3{-60, 0, 60}};
        engine::Runtime::WakeBatch batch(world.rt);
        DeerRig d = DeerRig::build(world.rt, nullptr, a, playerObject);
        roots.push_back(d.deer);
        for (const auto& path : d.paths) roots.push_back(&path->entity());
        return d;
    }
    // Removes the deer built so far, for the next case of a table.
    void clear() {
        for (engine::Entity* e : roots) world.rt.destroy(*e);
        roots.clear();
        world.rt.setTimeScale(1);
        player->GameOverPanelInstace->setActive(false);
        frames(1);
    }
    void near(const DeerRig& d, float metres) { playerAt(d.deer->transform().position(), metres); }
    static void hit(const DeerRig& d, float damage = 10) {
        d.hitPoints->ApplyDamage(damage, Vector3::forward(), Vector3::zero(), nullptr, true, false, nullptr,
                                 0);
    }
    static int response(const DeerRig& d) { return d.animator->getInteger("Response"); }
    static int pathOf(const DeerRig& d) {
        for (size_t i = 0; i < d.paths.size(); ++i) {
            if (d.mover->path == d.paths[i]) return static_cast<int>(i);
        }
        return -1;
    }
    float distanceFromStart(const DeerRig& d, Vector3 start) const {
        return Vector3::distance(d.deer->transform().position(), start);
    }

    std::vector<engine::Entity*> roots;
};

}  // namespace

TEST_F(DeerTest, StartlesAtTwentyFiveAndIsArmedAgainOnlyBeyondSixty) {
    struct Case {
        float distance;
        bool startled;
    };
    for (const Case c : {Case{25.0f, true}, Case{25.01f, false}}) {
        SCOPED_TRACE(c.distance);
        DeerRig d = spawn();
        frames(1);
        near(d, c.distance);
        frames(1);
        EXPECT_EQ(d.script->ijazat, !c.startled);
        if (!c.startled) {
            EXPECT_FALSE(d.mover->isFollowing());
            clear();
            continue;
        }
        EXPECT_EQ(pathOf(d), 1);
        EXPECT_EQ(d.agent->speed(), 7);
        EXPECT_EQ(response(d), 3);
        EXPECT_TRUE(d.script->run);
        EXPECT_FALSE(d.script->allow);

        near(d, 60);
        frames(1);
        EXPECT_FALSE(d.script->ijazat) << "60 m is not beyond 60";
        near(d, 60.01f);
        frames(1);
        EXPECT_TRUE(d.script->ijazat);
        EXPECT_TRUE(d.script->walk);
        EXPECT_EQ(response(d), 2);
        EXPECT_EQ(d.agent->speed(), 2);
        EXPECT_EQ(pathOf(d), 1) << "it walks on along its flight";
        EXPECT_FALSE(d.script->allow) << "so no walk request sends it back to its normal path";
        EXPECT_TRUE(d.mover->isFollowing());
        clear();
    }
}

TEST_F(DeerTest, InLevelFiveTheWarningFollowsEachDeersOwnCrossingsOfFifty) {
    setLevel(5);
    DeerRig a = spawn({0, 0, 0});
    DeerRig b = spawn({100, 0, 100});
    struct Step {
        float fromA;  // the player's distance from deer a (deer b stays over 95 m away)
        bool shown;
    };
    const Step steps[] = {
        {40, false},                            // near at the start: not shown until once further than 50
        {50, false}, {55, false}, {50, false},  // exactly 50 changes nothing
        {45, true},  {50, true},  {52, false}, {30, true},
    };
    for (const Step& s : steps) {  // the first step is the level's first frame
        SCOPED_TRACE(s.fromA);
        near(a, s.fromA);
        frames(1);
        EXPECT_EQ(warning->enabled(), s.shown);
    }
    EXPECT_TRUE(b.script->displayed) << "deer b crossed nothing after the start";
    a.script->die = true;
    a.script->dieing();
    EXPECT_FALSE(warning->enabled()) << "a dying deer hides it";
    EXPECT_FALSE(lost());
}

TEST_F(DeerTest, OutsideLevelFiveTheWarningIsLeftAloneAndTheStartleDoesNotLose) {
    setLevel(6);
    DeerRig d = spawn();
    warning->setEnabled(true);
    for (float metres : {80.0f, 40.0f, 20.0f}) {
        near(d, metres);
        frames(1);
    }
    EXPECT_TRUE(warning->enabled());
    EXPECT_FALSE(d.script->ijazat);
    EXPECT_FALSE(lost());
}

TEST_F(DeerTest, InLevelFiveComingWithinTwentyFiveLosesAndTheDeerStillFlees) {
    setLevel(5);
    DeerRig d = spawn();
    frames(1);
    near(d, 24);
    frames(1);
    EXPECT_TRUE(lost());
    EXPECT_EQ(pathOf(d), 1);
    EXPECT_EQ(d.agent->speed(), 7);
}

// Half a second of hit reaction, then the flight: on the hit path from a deer already moving on a
// request, on its normal path from a deer ready for one (the flight's run flag is taken as a run
// request). A player further than 25 m brings the slowdown to walking 10 s later.
TEST_F(DeerTest, AHitHoldsTheDeerHalfASecondThenItFleesOnThePathItsStateGives) {
    struct Case {
        const char* what;
        bool walking;  // moving on a walk request, so not ready for another request
        float distance;
        int path;
        bool slowsDown;
    };
    const Case cases[] = {
        {"walking, player far", true, 40, 2, true},
        {"walking, player at exactly 25", true, 25, 2, false},
        {"ready, player far", false, 40, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeerRig d = spawn({50, 0, 50}, c.walking);
        d.script->ijazat = false;  // startled long ago: only the hit counts here
        frames(2);
        EXPECT_EQ(d.script->allow, !c.walking);
        hit(d);
        frames(kFramesPerSecond * 4 / 10);
        EXPECT_EQ(response(d), 4);
        EXPECT_FALSE(d.mover->isFollowing());
        EXPECT_TRUE(d.agent->isStopped());
        const Vector3 stoodAt = d.deer->transform().position();
        near(d, c.distance);  // where the player stands when the reaction ends

        frames(kFramesPerSecond * 2 / 10);
        EXPECT_EQ(pathOf(d), c.path);
        EXPECT_EQ(d.agent->speed(), 7);
        EXPECT_EQ(response(d), 3);
        EXPECT_LT(d.script->delay, -4.8f) << "flight begun";
        // The player keeps up, so no re-arming beyond 60 m slows the deer.
        for (int second = 0; second < 10; ++second) {
            near(d, 30);
            seconds(1);
            if (second == 2) {
                EXPECT_GT(distanceFromStart(d, stoodAt), 8) << "it runs off over the ground";
            }
        }
        seconds(0.2f);
        EXPECT_EQ(d.agent->speed(), c.slowsDown ? 2 : 7);
        EXPECT_EQ(d.script->walk, c.slowsDown);
        EXPECT_EQ(pathOf(d), c.path) << "the slowdown keeps the path";
        EXPECT_TRUE(d.mover->isFollowing());
        clear();
    }
}

// Each flight after a hit runs its own ten seconds: a second hit restarts the flight path, and
// the first flight's slowdown still comes ten seconds after that flight began.
TEST_F(DeerTest, EachFlightAfterAHitSlowsTenSecondsAfterItsOwnStart) {
    for (float gap : {2.0f, 5.0f}) {  // from the first flight's start to the second hit, roughly
        SCOPED_TRACE(gap);
        DeerRig d = spawn({50, 0, 50}, true);
        d.script->ijazat = false;
        frames(2);
        near(d, 40);
        hit(d);
        seconds(0.6f);  // the first flight begins half a second after the hit
        EXPECT_EQ(pathOf(d), 2);
        seconds(gap);
        EXPECT_NE(d.mover->targetWaypoint(), 0) << "well along its flight";

        hit(d);
        frames(kFramesPerSecond * 4 / 10);
        EXPECT_EQ(response(d), 4) << "stopped in a new hit reaction";
        EXPECT_FALSE(d.mover->isFollowing());
        frames(kFramesPerSecond * 2 / 10);
        EXPECT_EQ(d.mover->targetWaypoint(), 0) << "from the hit path's start point again";

        seconds(10.3f - 1.2f - gap);  // to just before ten seconds after the first flight began
        EXPECT_EQ(d.agent->speed(), 7);
        EXPECT_FALSE(d.script->walk);
        seconds(0.4f);
        EXPECT_EQ(d.agent->speed(), 2) << "the first flight's own slowdown";
        EXPECT_TRUE(d.script->walk);
        clear();
    }
}

TEST_F(DeerTest, WithoutNormalBehaviourOnlyTheHitFlightAndDeathHappen) {
    DeerRig d = spawn();
    d.script->NormalBehaviour = false;
    d.script->walk = true;
    frames(1);
    near(d, 10);
    frames(1);
    EXPECT_TRUE(d.script->ijazat);
    EXPECT_FALSE(d.mover->isFollowing()) << "neither the walk request nor a startle moves it";
    near(d, 40);
    hit(d);
    seconds(0.6f);
    EXPECT_EQ(pathOf(d), 2);
    EXPECT_EQ(d.agent->speed(), 7);
    seconds(10.2f);
    EXPECT_EQ(d.agent->speed(), 2);
}

TEST_F(DeerTest, DeathRemovesTheHeadAtOnceAndTheDeerFiveSecondsLater) {
    DeerRig d = spawn({50, 0, 50}, true);
    frames(2);
    near(d, 40);
    engine::Handle<engine::Entity> head = d.head;
    engine::Handle<engine::Entity> deer = d.deer;
    hit(d, 100);
    EXPECT_TRUE(d.script->die);
    EXPECT_EQ(response(d), 6);
    EXPECT_FALSE(d.script->walk || d.script->run || d.script->idle);
    frames(1);
    EXPECT_FALSE(head) << "gone at the end of the frame of the death blow";
    EXPECT_EQ(d.animator->currentStateName(), "Death");
    EXPECT_FALSE(d.mover->isFollowing());

    // A calm request from the firing rules still sets the dead deer off, but it is stopped again and the
    // body shows no walk.
    d.script->allow = true;
    d.script->walk = true;
    frames(1);
    EXPECT_EQ(response(d), 2);
    EXPECT_FALSE(d.script->allow) << "the request was carried out";
    frames(1);
    EXPECT_FALSE(d.mover->isFollowing());
    EXPECT_EQ(d.animator->currentStateName(), "Death");

    seconds(4.8f);
    EXPECT_TRUE(deer);
    seconds(0.3f);
    EXPECT_FALSE(deer);
}

TEST_F(DeerTest, DieingWithoutTheDeathFlagChangesNothing) {
    DeerRig d = spawn();
    engine::Handle<engine::Entity> deer = d.deer;
    frames(1);
    d.script->dieing();
    EXPECT_NE(response(d), 6);
    seconds(6);
    EXPECT_TRUE(deer);
    EXPECT_TRUE(d.head->activeSelf());
}

// In level 3 a deer whose hit points are gone when its hit reaction runs dies in it.
TEST_F(DeerTest, InLevelThreeAHitOnADeerWithoutHitPointsKillsIt) {
    for (int level : {3, 2}) {
        SCOPED_TRACE(level);
        setLevel(level);
        DeerRig d = spawn();
        frames(1);
        d.hitPoints->hitPoints = 0;
        d.script->getHit = true;
        d.script->delay = 1.5f;
        frames(1);
        EXPECT_EQ(d.script->die, level == 3);
        clear();
    }
}

// The hit reaction's clip kicks a player standing within 3 m, once per hit.
TEST_F(DeerTest, ACorneredDeerKicksOncePerHitReaction) {
    struct Case {
        float distance;
        float lost;  // hit points per hit
    };
    for (const Case c : {Case{2.9f, 10}, Case{1.5f, 10}, Case{3.2f, 0}}) {
        SCOPED_TRACE(c.distance);
        player->hitPoints = 100;
        DeerRig d = spawn();
        d.script->ijazat = false;
        frames(1);
        near(d, c.distance);
        for (int n = 1; n <= 2; ++n) {
            hit(d);
            seconds(1.5f);
            EXPECT_EQ(player->hitPoints, 100 - n * c.lost);
            near(d, c.distance);  // it has run off; it is cornered again for the next hit
        }
        clear();
    }
}

TEST_F(DeerTest, DecreasePlayerHealthHurtsThePlayerByItsDamageEachCall) {
    DeerRig d = spawn();
    d.script->PlayerDamage = 15;
    frames(1);
    d.script->DecreasePlayerHealthFunc();
    d.script->DecreasePlayerHealthFunc();
    EXPECT_EQ(player->hitPoints, 70);
}

// A deer set up without its flight paths or player still reacts as far as it can.
TEST_F(DeerTest, ADeerMissingItsPathsOrPlayerStaysWhereItIs) {
    DeerRig d = spawn({50, 0, 50}, true);
    d.script->NEWPATH.resize(1);
    d.script->players = nullptr;
    frames(2);
    EXPECT_TRUE(d.mover->isFollowing()) << "its normal path is there";
    hit(d);
    seconds(1);
    EXPECT_FALSE(d.mover->isFollowing()) << "no hit path to take";
    EXPECT_TRUE(d.script->run);
    EXPECT_EQ(d.script->distancecalculator, std::numeric_limits<float>::infinity()) << "no player is near";
}
