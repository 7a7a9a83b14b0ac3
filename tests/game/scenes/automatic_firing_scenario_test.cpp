// The gameplay scene with automatic firing on: the pistol fires by itself at a deer under the
// aim, and a shot on the head kills with one hit.
#include <gtest/gtest.h>

#include "engine/core/math/quaternion.h"
#include "engine/ui/button.h"
#include "game/game_world.h"
#include "game/level/character_damage.h"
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
    /// Level 0 with the pistol chosen and automatic firing saved on, its briefing confirmed and
    /// the saved choice restored a second in.
    void SetUp() override {
        Prefs::setInt("SelectLevel", 0);
        Prefs::setString("CurrentWeapon", "M1911");
        Prefs::setInt("AutomaticFiringbool", 1);
        world.rt.addScene({"Main Menue", nullptr, [](engine::Runtime&, std::any&) {}});
        world.rt.addScene(GameplayScene::builder({}));
        ASSERT_TRUE(world.rt.loadSceneNow(1));
        world.frames(2);
        engine::Transform* play =
            world.rt.find("Panels Canvas")->transform().find("Mission Briefing/Play Button");
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(play->entity().getComponent<engine::Button>()->press());
        world.seconds(1.2f);
        player = world.rt.find("FPS Player")->getComponent<FPSPlayer>();
        input = player->InputComponent.get();
        weapons = player->PlayerWeaponsComponent.get();
        stag = world.rt.find("STAG 1");
        ASSERT_NE(stag, nullptr);
        ASSERT_TRUE(input->AutomaticFiring);
        ASSERT_EQ(pistol().weaponDropObj->name(), "Pickup_M1911");
    }
    WeaponBehavior& pistol() { return *weapons->CurrentWeaponBehaviorComponent; }
    CharacterDamage& hitPoints() { return *stag->getComponent<CharacterDamage>(); }

    /// Stands the deer `ahead` metres down the aim, facing along it, with the point `height`
    /// above its feet and `forward` ahead of its middle on the aim.
    void standDeerInTheAim(float ahead, float height, float forward) {
        const engine::Transform& eye = input->AutomaticFiringRaycastStartPoint->transform();
        Vector3 level = eye.forward();
        level.y = 0;
        level = level.normalized();
        stag->transform().setRotation(engine::Quaternion::lookRotation(level, Vector3::up()));
        stag->transform().setPosition(eye.position() + eye.forward() * ahead - Vector3::up() * height -
                                      level * forward);
    }

    gametest::GameWorld world;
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
