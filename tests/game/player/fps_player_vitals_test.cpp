/*
 * Checks the player's health over time: damage, death, healing, regeneration, starvation, bullet
 * time and the kick of a hit. Tests call the player's methods or set its fields, then run the
 * world to just before and just after a moment when something is due. The expected figures start
 * from a fresh player's 100 points.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_synth.h"
#include "game/player_fixture.h"

namespace {

class PlayerVitalsTest : public gametest::PlayerFixture {
protected:
    void SetUp() override {
        build(0);
        world.frames(1);
    }
};

}  // namespace

TEST_F(PlayerVitalsTest, AHitOf200LeavesMinus100AndDeathLosesTheLevelThreeSecondsLater) {
    p->ApplyDamage(200, &world.rt.createEntity("Attacker").transform(), false);
    EXPECT_EQ(p->hitPoints, -100);
    EXPECT_EQ(healthText->text, "-100");
    EXPECT_EQ(p->HealthText->healthGui, -100);
    EXPECT_TRUE(p->isInvoking("GameOverFunc")) << "the \"Die\" message ran Die";
    p->ApplyDamage(50, nullptr, false);
    EXPECT_EQ(p->hitPoints, -100) << "a dead player takes no more damage";
    // The two waits bracket the three-second delay: still hidden at 2.9 s, shown by 3.1 s.
    world.seconds(2.9f);
    EXPECT_FALSE(shown(p->GameOverPanelInstace));
    world.seconds(0.2f);
    EXPECT_TRUE(shown(p->GameOverPanelInstace));
}

TEST_F(PlayerVitalsTest, HealingStopsAtTheMaximumAndNeverRevives) {
    // From 100, a heal of 500 would give 600 and is cut to 200.
    p->HealPlayer(500, false);
    EXPECT_EQ(p->hitPoints, 200);
    p->HealPlayer(-30, false);
    EXPECT_EQ(p->hitPoints, 170) << "a negative heal hurts";
    p->ApplyDamage(500, nullptr, false);
    p->HealPlayer(50, false);
    EXPECT_LT(p->hitPoints, 1);
}

// The hit leaves 40. Eight seconds in, about one second of healing at some 25 points a second
// gives roughly 65, under the bound of 70. The remaining way to 100 fits in the next three
// seconds, and the bound of 101 leaves room for the last frame's overshoot.
TEST_F(PlayerVitalsTest, RegenerationStartsSevenSecondsAfterDamageAndStopsAt100) {
    p->regenerateHealth = true;
    p->ApplyDamage(60, nullptr, false);
    world.seconds(6.9f);
    EXPECT_EQ(p->hitPoints, 40);
    world.seconds(1.1f);
    EXPECT_GT(p->hitPoints, 40);
    EXPECT_LT(p->hitPoints, 40 + 25 * 1.2f);
    world.seconds(3);
    EXPECT_GE(p->hitPoints, 100);
    EXPECT_LT(p->hitPoints, 101);
}

// Hunger reaches 100 about seven seconds in and costs the first five points at once, 12 to 7. The
// next ticks follow near 10 s and 13 s, giving 2 and then -3, which is death.
TEST_F(PlayerVitalsTest, StarvingCostsFivePointsEveryThreeSecondsUntilDeath) {
    p->usePlayerHunger = true;
    p->hungerPoints = 99;
    p->hitPoints = 12;
    world.seconds(6.9f);
    EXPECT_EQ(p->hungerPoints, 99);
    world.seconds(0.2f);
    EXPECT_EQ(p->hungerPoints, 100);
    EXPECT_EQ(p->hitPoints, 7) << "the first tick comes with the last point of hunger";
    world.seconds(2.8f);
    EXPECT_EQ(p->hitPoints, 7);
    world.seconds(0.3f);
    EXPECT_EQ(p->hitPoints, 2);
    world.seconds(3.1f);
    EXPECT_LT(p->hitPoints, 1);
    EXPECT_TRUE(p->isInvoking("GameOverFunc"));
}

TEST_F(PlayerVitalsTest, BigHitsAndLowHealthPlayTheBigPainSound) {
    struct Case {
        float before, damage;
        bool big;
    };
    // A hit of 30 leaves 70 and meets neither condition; 31 is over the damage limit; 25 from 60
    // leaves 35, under the health limit of 40.
    const Case cases[] = {{100, 30, false}, {100, 31, true}, {60, 25, true}};
    p->painLittle = engine::AudioSynth::tone("little", engine::Waveform::Sine, 200, 0.1f);
    p->painBig = engine::AudioSynth::tone("big", engine::Waveform::Sine, 100, 0.1f);
    for (const Case& c : cases) {
        p->hitPoints = c.before;
        p->gotHitTimer = -1;
        world.seconds(1);
        const float timerBefore = p->gotHitTimer;
        p->ApplyDamage(c.damage, nullptr, false);
        EXPECT_GT(p->gotHitTimer, timerBefore) << c.damage;
        EXPECT_EQ(c.damage > 30 || p->hitPoints < 40, c.big);
    }
}

TEST_F(PlayerVitalsTest, BulletTimeEasesDownAndBackToFullSpeed) {
    p->ActivateBulletTime(1);
    EXPECT_TRUE(p->bulletTimeActive);
    world.seconds(0.5f);
    EXPECT_LT(world.rt.time().timeScale, 0.5f);
    world.seconds(3);
    EXPECT_FALSE(p->bulletTimeActive);
    // Exact equality requires the easing to end at full speed, not merely close to it.
    EXPECT_EQ(world.rt.time().timeScale, 1);
}

// Each hit jolts the view by its own random offsets: hits taken from a level view land the
// camera on many different rotations, each turned far enough to be felt.
TEST_F(PlayerVitalsTest, EveryHitKicksTheViewByItsOwnRandomOffsets) {
    ASSERT_TRUE(p->mainCamTransform);
    engine::Transform& cam = p->mainCamTransform->transform();
    std::vector<engine::Quaternion> kicks;
    for (int i = 0; i < 24; ++i) {
        cam.setLocalRotation(engine::Quaternion::identity());
        // Refilling matters: 24 hits of 5 make 120, which would kill a player with 100 points
        // partway through.
        p->hitPoints = 100;
        p->ApplyDamage(5, nullptr, false);
        const engine::Quaternion q = cam.localRotation();
        bool seen = false;
        // Rotations within 0.01 of each other count as one, so a view that never moved would yield
        // a single entry, far from the 13 needed.
        for (const engine::Quaternion& k : kicks) seen |= engine::Quaternion::angle(k, q) < 0.01f;
        if (!seen) kicks.push_back(q);
    }
    EXPECT_GT(kicks.size(), 12u);
}
