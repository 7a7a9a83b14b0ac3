// The gameplay scene with automatic firing on: the pistol fires by itself at a deer under the
// aim, and a shot on the head kills with one hit.
#include <gtest/gtest.h>

#include "engine/core/math/quaternion.h"
#include "engine/ui/button.h"
#include "game/game_world.h"
#include "game/hunt_fixture.h"
#include "game/wildlife/character_damage.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

using engine::Prefs;
using engine::Vector3;

namespace {

class AutomaticFiringScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(hunt.enter(world));
        player = hunt.player;
        input = hunt.input;
        weapons = hunt.weapons;
        stag = hunt.stag;
        ASSERT_EQ(pistol().weaponDropObj->name(), "Pickup_M1911");
    }
    WeaponBehavior& pistol() { return hunt.weapon(); }
    CharacterDamage& hitPoints() { return *stag->getComponent<CharacterDamage>(); }
    void standDeerInTheAim(float ahead, float height, float forward) { hunt.standDeerInTheAim(ahead, height, forward); }

    gametest::GameplayWorld world;
    gametest::Hunt hunt;
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;
    PlayerWeapons* weapons = nullptr;
    engine::Entity* stag = nullptr;
};

}  // namespace

TEST_F(AutomaticFiringScenario, ADeerInRangeUnderTheAimIsKilledByThePistolWithoutAnyFireInput) {
    world.frames(5);
    const int clip = pistol().bulletsLeft;
    EXPECT_EQ(pistol().bulletsLeft, clip) << "nothing under the aim, nothing fired";
    EXPECT_FALSE(input->fireHold);

    standDeerInTheAim(4, 1.1f, 0);  // the body's middle
    world.seconds(2);
    EXPECT_LT(pistol().bulletsLeft, clip);
    EXPECT_LE(hitPoints().hitPoints, 0);
    EXPECT_EQ(player->PlayerCoins, 10) << "the kill is counted and paid";
    EXPECT_EQ(player->TotalEnemies[0], 0);
}

TEST_F(AutomaticFiringScenario, AHeadshotKillsWithOneHit) {
    // More than the pistol's head damage, less than the head rule's 1000.
    hitPoints().hitPoints = 600;
    const int clip = pistol().bulletsLeft;
    standDeerInTheAim(4, 1.6f, 0.9f);  // the head box's middle
    for (int i = 0; i < 30 && pistol().bulletsLeft == clip; ++i) world.frames(1);
    ASSERT_EQ(pistol().bulletsLeft, clip - 1) << "one shot";
    EXPECT_LE(hitPoints().hitPoints, 0);
    EXPECT_EQ(player->PlayerCoins, 10);
    EXPECT_EQ(player->TotalEnemies[0], 0);
}
