#include <cmath>

#include "engine/core/math/mathf.h"
#include "game/npc/npc_world.h"

namespace gametest {
namespace {

using engine::Vector3;

class AiPerception : public NpcWorld {
  protected:
    /// An NPC 10 m from the player whose facing makes `degrees` with the direction to the player.
    NpcRig npcAtAngle(NpcData d, float degrees) {
        d.position = {0, 0, 10};
        // At heading 180 it faces the player; each degree more turns it away.
        d.heading = 180 + degrees;
        return npc(d);
    }
};

TEST_F(AiPerception, NothingIsPerceivedInTheFirstSecondAfterSpawning) {
    NpcRig r = npc(poacher({0, 0, 8}));
    playerShoots(false);
    seconds(0.9f);
    EXPECT_FALSE(r.brain->targetVisible);
    EXPECT_FALSE(r.brain->heardPlayer) << "a loud shot 8 m away goes unheard";
    seconds(0.5f);
    EXPECT_TRUE(r.brain->heardPlayer || r.brain->targetVisible);
}

TEST_F(AiPerception, AFriendlyNpcNeverHearsOrTargetsThePlayer) {
    NpcRig r = npc(ranger({0, 0, 6}));
    for (int i = 0; i < 5; ++i) {
        playerShoots(false);
        seconds(0.6f);
        EXPECT_FALSE(r.brain->heardPlayer);
        EXPECT_EQ(r.brain->target.get(), nullptr);
    }
}

TEST_F(AiPerception, ALoudShotIsHeardStrictlyWithinListenRangeASilencedOneNever) {
    // Behind the NPC, so only its ears can tell.
    struct Case {
        float rangeOverDistance;
        bool silenced;
        bool heard;
    };
    const Case cases[] = {
        {1.01f, false, true}, {1.0f, false, false}, {0.9f, false, false}, {2.0f, true, false}};
    for (const Case& c : cases) {
        NpcRig r = npcAtAngle(poacher({}), 180);
        r.brain->attackRange = r.brain->attackRangeAmt = 5;  // too far to be sought by the registry
        seconds(1.1f);
        const Vector3 eye = r.npc->transform().position() + Vector3::up() * r.brain->eyeHeight;
        const Vector3 body = playerPosition() + Vector3::up() * walker().capsuleHeight() * 0.25f;
        r.brain->listenRange = Vector3::distance(eye, body) * c.rangeOverDistance;
        playerShoots(c.silenced);
        // Heard at the next pass; the chase then drops a target beyond its 5 m attack range.
        bool heard = false;
        for (int i = 0; i < 24; ++i) {
            frames(1);
            heard = heard || r.brain->heardPlayer;
        }
        EXPECT_EQ(heard, c.heard) << c.rangeOverDistance << (c.silenced ? " silenced" : "");
        world.rt.destroy(*r.npc);
        frames(1);
    }
}

TEST_F(AiPerception, AShotJustAfterLettingGoOfACarriedObjectIsNotHeard) {
    NpcRig r = npcAtAngle(poacher({}), 180);
    r.brain->attackRange = r.brain->attackRangeAmt = 5;
    seconds(1.1f);
    walker().dropTime = now();
    playerShoots(false);
    seconds(0.6f);
    EXPECT_FALSE(r.brain->heardPlayer);
}

TEST_F(AiPerception, AnUnalertedNpcDoesNotSeeAPlayerMoreThanAbout117DegreesOffItsFacing) {
    struct Case {
        float degrees;
        bool behind;
    };
    for (const Case c : {Case{0, false}, Case{110, false}, Case{125, true}, Case{180, true}}) {
        NpcRig r = npcAtAngle(poacher({}), c.degrees);
        seconds(1.5f);
        EXPECT_EQ(r.brain->playerIsBehind, c.behind) << c.degrees;
        EXPECT_EQ(r.brain->targetVisible || r.brain->attackTime > 0, !c.behind) << c.degrees;
        world.rt.destroy(*r.npc);
        frames(1);
    }
}

TEST_F(AiPerception, AWallBetweenBlocksTheSight) {
    {
        engine::Runtime::WakeBatch batch(world.rt);
        engine::Entity& wall = world.rt.createEntity("Wall");
        wall.transform().setPosition({0, 1, 5});
        wall.addComponent<engine::BoxCollider>().setSize({4, 3, 0.3f});
    }
    NpcRig r = npc(poacher({0, 0, 10}));
    seconds(2);
    EXPECT_EQ(r.brain->target.get(), &player()) << "the registry gives the nearest enemy without looking";
    EXPECT_FALSE(r.brain->targetVisible);
    EXPECT_EQ(r.attack->lastShotTime, -100);
}

TEST_F(AiPerception, TheRegistryGivesTheNearestHostileNpcBeforeAFartherPlayer) {
    // The player at the origin; the poacher at 20 m; a ranger 5 m from it and a second poacher
    // 3 m from it (same faction: never a target).
    NpcRig hunter = npc(poacher({0, 0, 20}));
    NpcRig friendOfHis = npc(poacher({3, 0, 20}));
    NpcRig ranger1 = npc(ranger({5, 0, 20}));
    seconds(0.5f);
    EXPECT_EQ(hunter.brain->TargetAIComponent.get(), ranger1.brain);
    EXPECT_EQ(hunter.brain->target.get(), ranger1.npc);
    EXPECT_FLOAT_EQ(hunter.brain->targetEyeHeight, ranger1.brain->eyeHeight);
    EXPECT_EQ(ranger1.brain->TargetAIComponent.get(), friendOfHis.brain) << "the nearer of the two poachers";
    (void)friendOfHis;
}

TEST_F(AiPerception, TheRegistryGivesThePlayerWhenNearerThanAnyEnemyAndWithinRange) {
    struct Case {
        bool crouched;
        float playerDistance;
        bool targeted;
    };
    // attackRange 30; crouching cuts it to 12 (x 0.4).
    for (const Case c :
         {Case{false, 20, true}, Case{true, 20, false}, Case{true, 10, true}, Case{false, 35, false}}) {
        walker().crouched = c.crouched;
        NpcRig r = npc(poacher({0, 0, c.playerDistance}, 0));  // facing away: sight plays no part
        seconds(0.5f);
        EXPECT_EQ(r.brain->target.get() == &player(), c.targeted) << c.crouched << " " << c.playerDistance;
        world.rt.destroy(*r.npc);
        frames(1);
    }
    walker().crouched = false;
}

// The scene's player leans through his walker; an alerted NPC then aims at the upper body that
// leans out, and at the player again once he stands straight.
TEST_F(AiPerception, AnAlertedNpcTargetsTheLeaningUpperBodyOfTheScenesPlayer) {
    ASSERT_TRUE(walker().leanObj) << "the rig gives the walker its lean object";
    ASSERT_TRUE(walker().leanCol);
    struct Case {
        bool leaning;
        bool upperBodyTargeted;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.leaning);
        world.input->virtualInput().setButton("Lean Right", c.leaning);
        NpcRig r = npc(poacher({0, 0, 8}));
        r.brain->attackedTime = now();
        bool upperBody = false;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            upperBody |= r.brain->target.get() == walker().leanObj.get() && r.brain->targetEyeHeight == 0;
        }
        EXPECT_EQ(upperBody, c.upperBodyTargeted);
        world.input->virtualInput().setButton("Lean Right", false);
        world.rt.destroy(*r.npc);
        frames(30);
    }
}

}  // namespace
}  // namespace gametest
