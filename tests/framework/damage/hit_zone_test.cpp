/*
 * Checks that a hit zone on a body part scales a blow by its multiplier and hands it to the hit
 * points on the root, leaving the rest of the blow as it was. Receivers on the root record what
 * arrives, so each test strikes a zone and then reads that record. Bullet time and the errors for
 * an incomplete setup are covered as well.
 */
#include "framework/damage/hit_zone.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/recording_player.h"

using engine::Entity;
using engine::Runtime;
using engine::Vector3;
using fwtest::RecordingPlayer;
using fwtest::RecordingReceiver;

namespace {

// A deer: hit points on the root, a brain, and a head and a leg part below it.
struct Body {
    // The references are bound in member order, so root, head and leg must stay declared in that
    // order: each is the parent of the next.
    explicit Body(Runtime& rt)
        : root(rt.createEntity("Deer")),
          head(rt.createEntity("Head", &root.transform())),
          leg(rt.createEntity("Leg", &head.transform())) {
        hp = &root.addComponent<RecordingReceiver>();
        // The brain has to be set before the zones are added, because addZone copies this pointer
        // into each of them.
        brain = &root.addComponent<engine::Behavior>();
        headZone = &addZone(head, 4.0f);
        legZone = &addZone(leg, 0.5f);
    }
    fw::HitZone& addZone(Entity& e, float multiplier) {
        return e.addComponentWith<fw::HitZone>([&](fw::HitZone& z) {
            z.damageMultiplier = multiplier;
            z.AIComponent = brain;
        });
    }
    Entity& root;
    Entity& head;
    Entity& leg;
    RecordingReceiver* hp;
    engine::Behavior* brain;
    fw::HitZone* headZone;
    fw::HitZone* legZone;
};

// Sends a blow through the long argument list with neutral values, so tests state only the amount,
// who fired and the attacker.
void hit(fw::HitZone& zone, float damage, bool fromPlayer, engine::Transform* attacker = nullptr) {
    zone.ApplyDamage(damage, Vector3::forward(), Vector3::zero(), attacker, fromPlayer, false, nullptr, 0);
}

}  // namespace

TEST(HitZone, MultipliesDamageAndPassesItToTheRootOnly) {
    Runtime rt;
    Body deer(rt);
    rt.step(1.0f / 60);
    hit(*deer.headZone, 25, true);
    hit(*deer.legZone, 25, true);  // two levels below the root still reaches it
    ASSERT_EQ(deer.hp->hits.size(), 2u);
    // The head gives 25 * 4 = 100. The leg gives 25 * 0.5 = 12.5, so the head above it must not
    // multiply the blow again.
    EXPECT_FLOAT_EQ(deer.hp->hits[0].amount, 100.0f);
    EXPECT_FLOAT_EQ(deer.hp->hits[1].amount, 12.5f);
    EXPECT_TRUE(deer.hp->hits[0].kind.byPlayer);
}

TEST(HitZone, PassesEveryPartOfTheBlowOnWithOnlyTheAmountMultiplied) {
    Runtime rt;
    Body deer(rt);
    Entity& shooter = rt.createEntity("Shooter");
    rt.step(1.0f / 60);
    // Each field has a distinctive value, so a dropped or swapped one shows up. The flags mean not
    // by the player, but by an explosion.
    const fw::Damage blow{10, Vector3::right(), {1, 2, 3}, &shooter.transform(), {false, true}, deer.brain, 4};
    deer.headZone->takeDamage(blow);
    ASSERT_EQ(deer.hp->hits.size(), 1u);
    const fw::Damage& got = deer.hp->hits[0];
    EXPECT_FLOAT_EQ(got.amount, 40);
    EXPECT_EQ(got.direction, blow.direction);
    EXPECT_EQ(got.origin, blow.origin);
    EXPECT_EQ(got.source, blow.source);
    EXPECT_FALSE(got.kind.byPlayer);
    EXPECT_TRUE(got.kind.explosion);
    EXPECT_EQ(got.body, blow.body);
    // The force stays 4; if it were multiplied like the amount, it would be 16.
    EXPECT_FLOAT_EQ(got.force, 4);
}

TEST(HitZone, PlayerHitStartsBulletTimeByChanceOnly) {
    struct Case {
        float chance;
        bool fromPlayer;
        size_t bulletTimes;
    };
    // Chances of 1 and 0 take the luck out of the test, and the middle case shows that a certain
    // chance still needs a player's hit.
    const Case cases[] = {{1.0f, true, 1}, {1.0f, false, 0}, {0.0f, true, 0}};
    for (const Case& c : cases) {
        Runtime rt;
        Body deer(rt);
        Entity& playerObj = rt.createEntity("FPS Player");
        auto& player = playerObj.addComponent<RecordingPlayer>();
        // The attacker passed below is the gun, a child of the player object, yet the bullet time
        // must reach the player above it.
        Entity& gun = rt.createEntity("Gun", &playerObj.transform());
        deer.headZone->bulletTimeChance = c.chance;
        deer.headZone->bulletTimeDuration = 1.5f;
        rt.step(1.0f / 60);
        hit(*deer.headZone, 10, c.fromPlayer, &gun.transform());
        // A wrong count ends the test here, before the first entry of a possibly empty list is
        // read.
        ASSERT_EQ(player.bulletTimes.size(), c.bulletTimes)
            << "chance " << c.chance << " player " << c.fromPlayer;
        if (c.bulletTimes) {
            EXPECT_FLOAT_EQ(player.bulletTimes[0], 1.5f);
        }
    }
}

TEST(HitZone, MissingBrainOrHitPointsIsASceneFaultNamingTheObject) {
    // Capturing begins before the runtime exists, so errors logged at any point of the setup or
    // the first frame are kept.
    engine::LogCapture log;
    Runtime rt;
    Entity& root = rt.createEntity("Boulder");
    Entity& part = rt.createEntity("Chip", &root.transform());
    auto& zone = part.addComponent<fw::HitZone>();
    rt.step(1.0f / 60);
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Error, "HitZone on 'Chip' has no NPC brain"));
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Error, "no hit points on its root 'Boulder'"));
    hit(zone, 10, true);  // harmless
}
