/*
 * Checks the state an NPC is in once its set-up has run: its registry entry, player references,
 * audio sources, clip speeds and target, and whether it stays in the scene at all. Tests that need
 * a special brain setting build the rig in their own WakeBatch and change the field before the
 * batch goes out of scope, so the set-up already sees it. The others use the fixture's npc()
 * helper. Both then step the world and read the brain, and handles or the log where the brain
 * cannot tell.
 */
#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "game/npc/npc_world.h"

namespace gametest {
namespace {

using engine::Vector3;

class AiSetup : public NpcWorld {};

TEST_F(AiSetup, EnablingRegistersTheNpcAndStartsItsWatchAtItsPost) {
    NpcRig r = npc(ranger({3, 0, 20}));
    frames(2);
    ASSERT_EQ(registry->Npcs.size(), 1u);
    EXPECT_EQ(registry->Npcs[0].get(), r.brain);
    EXPECT_EQ(r.brain->playerTransform.get(), &player()) << "found through the main camera's control";
    EXPECT_EQ(r.brain->FPSWalker.get(), &walker());
    EXPECT_EQ(r.brain->searchMask, 1059841u);
    EXPECT_NEAR(Vector3::distance(r.brain->post(), {3, 0, 20}), 0, 0.1f);
    EXPECT_TRUE(r.agent->isOnNavMesh());
    // Two sources of its own, footsteps first, beside the rifle's.
    EXPECT_EQ(r.npc->getComponents<engine::AudioSource>().size(), 3u);
    // Components come back in the order they were added, so the voice source, added after the
    // footsteps, is the last of the three.
    EXPECT_EQ(r.brain->vocalFx.get(), r.npc->getComponents<engine::AudioSource>().back());
}

TEST_F(AiSetup, TheSpawnChanceDecidesWhetherTheNpcStays) {
    NpcData gone = ranger({3, 0, 20});
    NpcRig stays = npc(ranger({-3, 0, 20}));
    NpcRig r;
    {
        engine::Runtime::WakeBatch batch(world.rt);
        r = NpcRig::build(world.rt, nullptr, gone);
        r.brain->randomSpawnChance = 0;
    }
    // Handles are taken while both entities still exist. They turn false on removal, which the
    // plain pointer in the rig could not show.
    const engine::Handle<engine::Entity> goneHandle(r.npc), staysHandle(stays.npc);
    frames(2);
    EXPECT_FALSE(goneHandle) << "chance 0: removed on start";
    EXPECT_TRUE(staysHandle) << "chance 1: always stays";
}

TEST_F(AiSetup, AHunterBecomesFactionTwoAndRunsAtThePlayerFromAnywhere) {
    NpcRig r;
    {
        engine::Runtime::WakeBatch batch(world.rt);
        r = NpcRig::build(world.rt, nullptr, ranger({0, 0, 80}));
        r.brain->huntPlayer = true;
    }
    frames(2);
    EXPECT_EQ(r.brain->factionNum, 2) << "whatever its scene faction";
    EXPECT_EQ(r.brain->target.get(), &player());
    // The widened range is what lets it notice a player 80 m away.
    EXPECT_EQ(r.brain->attackRange, 2048);
    const float before = Vector3::distance(r.npc->transform().position(), playerPosition());
    seconds(3);
    EXPECT_LT(Vector3::distance(r.npc->transform().position(), playerPosition()), before - 5);
}

TEST_F(AiSetup, StandWatchWithAGroupStaysAtItsOwnPost) {
    fw::WaypointGroup& g = group({{10, 0, 40}, {20, 0, 40}});
    NpcData d = poacher({-10, 0, 40});
    // poacher() turns this off. Without it the brain would take the group as a patrol and walk off
    // to its waypoints.
    d.standWatch = true;
    NpcRig r = npc(d, &g);
    seconds(3);
    EXPECT_EQ(r.brain->currentWaypoint(), nullptr);
    EXPECT_LT(Vector3::distance(r.npc->transform().position(), {-10, 0, 40}), 0.5f);
}

TEST_F(AiSetup, OffTheNavmeshItSaysSoAndStaysInert) {
    // Created before the NPC so that a warning logged at any point of its set-up is captured.
    engine::LogCapture log;
    // The ground box reaches from -50 to 150 on both axes, so 500 is far outside the field.
    NpcRig r = npc(poacher({500, 0, 500}));
    seconds(2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene "
                             "or reposition NPC closer to "
                             "navmesh."));
    EXPECT_EQ(r.brain->footstepInterval(), 0) << "no routine ever set it";
}

TEST_F(AiSetup, ASpawnedNpcWaitsForItsSpawnerAndReEnablingSpawnsAnother) {
    NpcRig r;
    {
        engine::Runtime::WakeBatch batch(world.rt);
        r = NpcRig::build(world.rt, nullptr, poacher({0, 0, 10}, 0));
        r.brain->spawned = true;
    }
    seconds(1);
    EXPECT_EQ(r.brain->footstepInterval(), 0) << "its own enabling spawned nothing";
    // Cleared before the entity is switched off and on, because an enabling that finds the flag
    // set would start no routine again.
    r.brain->spawned = false;
    r.npc->setActive(false);
    r.npc->setActive(true);
    frames(1);
    EXPECT_EQ(r.brain->footstepInterval(), -1) << "re-enabled: standing watch";
    // One source belongs to the rifle and each of the two enablings adds two: 1 + 2 + 2.
    EXPECT_EQ(r.npc->getComponents<engine::AudioSource>().size(), 5u) << "fresh sources added";
}

TEST_F(AiSetup, ChangeFactionDropsTheTarget) {
    NpcRig r = npc(poacher({0, 0, 8}));
    seconds(2);
    ASSERT_EQ(r.brain->target.get(), &player());
    // No frame runs between this call and the checks, so the target is cleared by the call itself
    // and not by a later search.
    r.brain->ChangeFaction(1);
    EXPECT_EQ(r.brain->factionNum, 1);
    EXPECT_EQ(r.brain->target.get(), nullptr);
}

// The set-up gives the walk, run and shoot clips their speeds; the idle clip keeps the one the
// scene gave it.
TEST_F(AiSetup, TheClipSpeedsAreSetForWalkRunAndShootAndLeftAloneForIdle) {
    NpcRig r;
    {
        engine::Runtime::WakeBatch batch(world.rt);
        r = NpcRig::build(world.rt, nullptr, poacher({0, 0, 30}), nullptr);
        r.brain->walkAnimSpeed = 1.5f;
        r.brain->runAnimSpeed = 2;
        r.brain->shootAnimSpeed = 0.8f;
        // Set inside the batch, ahead of the set-up, so a set-up that also wrote the idle speed
        // would overwrite the 0.5 and fail the test.
        r.npc->getComponent<engine::ClipPlayer>()->state("idle")->speed = 0.5f;
    }
    seconds(0.5f);
    struct Case {
        const char* clip;
        float speed;
    };
    for (const Case c : {Case{"idle", 0.5f}, Case{"walk", 1.5f}, Case{"run", 2}, Case{"shoot", 0.8f}}) {
        EXPECT_EQ(r.npc->getComponent<engine::ClipPlayer>()->state(c.clip)->speed, c.speed) << c.clip;
    }
}

}  // namespace
}  // namespace gametest
