/*
 * Checks how NPCs react to the player's use command and to the registry's group move order, and
 * what a brain reports while its path is still being planned. The command tests spawn NPCs, let
 * half a second pass, call CommandNPC and read back the follow flag, the voice clip or the
 * position. Time passes only through seconds(), so the gaps between uses decide whether one
 * toggles, is ignored or adds to the joke count.
 */
#include "engine/anim/clip_player.h"
#include "game/npc/npc_world.h"

namespace gametest {
namespace {

using engine::Vector3;

class AiCommands : public NpcWorld {};

TEST_F(AiCommands, TwoUsesWithinHalfASecondToggleFollowingOnce) {
    NpcRig r = npc(ranger({0, 0, 2}));
    seconds(0.5f);
    r.brain->CommandNPC();
    EXPECT_TRUE(r.brain->followPlayer);
    EXPECT_EQ(r.brain->vocalFx->clip, r.brain->followFx1);
    seconds(0.3f);
    r.brain->CommandNPC();
    EXPECT_TRUE(r.brain->followPlayer) << "within the guard";
    seconds(0.3f);
    // The guard runs from the last accepted use, not the last attempt. Had the ignored use at 0.3
    // s restarted it, this one would come only 0.3 s later and be ignored as well.
    r.brain->CommandNPC();
    EXPECT_FALSE(r.brain->followPlayer) << "0.6 s after the accepted use";
    EXPECT_EQ(r.brain->vocalFx->clip, r.brain->stayFx1);
    EXPECT_LT(Vector3::distance(r.brain->post(), r.npc->transform().position()), 0.01f)
        << "stays where it is";
}

TEST_F(AiCommands, OnlyAFriendThatFollowsOnUseObeys) {
    NpcData notOnUse = ranger({0, 0, 4});
    notOnUse.followOnUse = false;
    NpcRig a = npc(notOnUse);
    NpcRig b = npc(poacher({4, 0, 40}, 0));
    seconds(0.5f);
    a.brain->CommandNPC();
    // With followOnUse forced on, the faction is the only thing left that can make this NPC
    // refuse.
    b.brain->followOnUse = true;
    b.brain->CommandNPC();
    EXPECT_FALSE(a.brain->followPlayer);
    EXPECT_FALSE(b.brain->followPlayer) << "faction 2";
}

TEST_F(AiCommands, TheThirtyFourthQuickUseInARowTellsTheJoke) {
    NpcRig r = npc(ranger({0, 0, 2}));
    seconds(0.5f);
    // At 0.3 s apart, every second use falls within the half-second guard and toggles nothing, yet
    // it still counts towards the 34. The check at use 33 rules out a joke told too early.
    for (int use = 1; use <= 34; ++use) {
        r.brain->CommandNPC();
        if (use == 33) {
            EXPECT_NE(r.brain->vocalFx->clip, r.brain->jokeFx);
        }
        seconds(0.3f);
    }
    EXPECT_EQ(r.brain->vocalFx->clip, r.brain->jokeFx);
    // While the joke plays, the follow and stay lines keep quiet.
    seconds(0.3f);
    const bool following = r.brain->followPlayer;
    // This use comes 0.6 s after the last one, beyond the guard, so the order is obeyed; only the
    // spoken line is held back.
    r.brain->CommandNPC();
    EXPECT_NE(r.brain->followPlayer, following);
    EXPECT_EQ(r.brain->vocalFx->clip, r.brain->jokeFx);
}

TEST_F(AiCommands, APauseOfHalfASecondStartsTheJokeCountAfresh) {
    NpcRig r = npc(ranger({0, 0, 2}));
    seconds(0.5f);
    for (int use = 1; use <= 40; ++use) {
        r.brain->CommandNPC();
        // The 40 uses would be enough for the joke, but the 0.6 s gap after use 20 splits them
        // into two runs that both stay below 34.
        seconds(use == 20 ? 0.6f : 0.3f);
    }
    EXPECT_NE(r.brain->vocalFx->clip, r.brain->jokeFx) << "20 and 20 with a pause between";
}

TEST_F(AiCommands, AFollowerKeepsUpAndStaysWhenTold) {
    NpcRig r = npc(ranger({0, 0, 3}));
    seconds(0.5f);
    r.brain->CommandNPC();
    playerAt({20, 1, 0});
    seconds(8);
    EXPECT_LT(Vector3::distance(r.npc->transform().position(), {20, 0, 0}), 3.5f);
    seconds(0.6f);
    r.brain->CommandNPC();
    const Vector3 stayed = r.npc->transform().position();
    // This puts the player about 28 m away, so an NPC still following would move far more than the
    // 1 m allowed.
    playerAt({0, 1, -20});
    seconds(5);
    EXPECT_LT(Vector3::distance(r.npc->transform().position(), stayed), 1.0f);
}

TEST_F(AiCommands, SetSpeedWithoutAPathShowsStandingAndNoFootsteps) {
    fw::WaypointGroup& g = group({{20, 0, 30}, {20, 0, 40}});
    NpcRig r = npc(poacher({10, 0, 30}, 0), &g);
    // Spawned running to its first waypoint, but the agent's path is still being planned.
    EXPECT_GT(r.brain->currentSpeed(), 0);
    EXPECT_FALSE(r.agent->hasPath());
    // An interval of -1 means no footsteps. The speed alone cannot decide this, since it is
    // already above 0 while there is no path.
    EXPECT_EQ(r.brain->footstepInterval(), -1);
    EXPECT_TRUE(r.npc->getComponent<engine::ClipPlayer>()->isPlaying("idle"));
    seconds(1);
    ASSERT_TRUE(r.agent->hasPath());
    EXPECT_EQ(r.brain->footstepInterval(), r.brain->walkStepTime) << "walking its patrol";
    EXPECT_TRUE(r.npc->getComponent<engine::ClipPlayer>()->isPlaying("walk"));
}

TEST_F(AiCommands, TheRegistrySendsOnlyFollowingFriendsAndOneSpeaks) {
    NpcRig a = npc(ranger({0, 0, 3}));
    NpcRig b = npc(ranger({2, 0, 3}));
    NpcRig leader = npc(ranger({-2, 0, 3}));
    NpcRig idle = npc(ranger({4, 0, 3}));
    NpcRig foe = npc(poacher({40, 0, 40}, 0));
    seconds(0.5f);
    for (NpcRig* r : {&a, &b, &leader}) r->brain->CommandNPC();
    // The NPCs left out each fail for a different reason: this one follows but leads, idle was
    // never told to follow, and foe has the flag set but is a poacher.
    leader.brain->leadPlayer = true;
    foe.brain->followPlayer = true;
    registry->MoveFolowingNpcs({10, 0, 20});
    for (NpcRig* r : {&a, &b}) {
        EXPECT_TRUE(r->brain->orderedMove);
        EXPECT_FALSE(r->brain->followPlayer);
        EXPECT_EQ(r->brain->post(), Vector3(10, 0, 20));
    }
    for (NpcRig* r : {&leader, &idle, &foe}) EXPECT_FALSE(r->brain->orderedMove);
    EXPECT_TRUE(a.brain->vocalFx->isPlaying());
    EXPECT_EQ(a.brain->vocalFx->clip, a.brain->moveToFx1);
    EXPECT_FLOAT_EQ(a.brain->vocalFx->spatialBlend(), 0) << "heard over the radio";
    EXPECT_NE(b.brain->vocalFx->clip, b.brain->moveToFx1) << "only the first speaks";
    seconds(8);
    EXPECT_LT(Vector3::distance(a.npc->transform().position(), {10, 0, 20}), 2.6f) << "runs there";
}

}  // namespace
}  // namespace gametest
