#pragma once
#include <gtest/gtest.h>

#include "engine/core/math/quaternion.h"
#include "engine/ui/button.h"
#include "game/gameplay_world.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace gametest {

/// Level 0 of the gameplay scene with the pistol chosen and automatic firing saved on, its
/// briefing confirmed and the saved choice restored a second in; its first stag at hand.
struct Hunt {
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;
    PlayerWeapons* weapons = nullptr;
    engine::Entity* stag = nullptr;

    /// Loads the level into `world` (fatal failures stop the test).
    void enter(GameplayWorld& world) {
        engine::Prefs::setString("CurrentWeapon", "M1911");
        engine::Prefs::setInt("AutomaticFiringbool", 1);
        ASSERT_TRUE(world.load(0));
        world.frames(2);
        ASSERT_TRUE(world.confirmBriefing());
        world.seconds(1.2f);
        player = world.rt.find("FPS Player")->getComponent<FPSPlayer>();
        input = player->InputComponent.get();
        weapons = player->PlayerWeaponsComponent.get();
        stag = world.rt.find("STAG 1");
        ASSERT_NE(stag, nullptr);
        ASSERT_TRUE(input->AutomaticFiring);
    }
    WeaponBehavior& weapon() const { return *weapons->CurrentWeaponBehaviorComponent; }

    /// Stands the stag `ahead` metres down the aim, facing along it, with the point `height`
    /// above its feet and `forward` ahead of its middle on the aim.
    void standDeerInTheAim(float ahead, float height, float forward) const {
        const engine::Transform& eye = input->AutomaticFiringRaycastStartPoint->transform();
        engine::Vector3 level = eye.forward();
        level.y = 0;
        level = level.normalized();
        stag->transform().setRotation(engine::Quaternion::lookRotation(level, engine::Vector3::up()));
        stag->transform().setPosition(eye.position() + eye.forward() * ahead - engine::Vector3::up() * height -
                                      level * forward);
    }
};

}  // namespace gametest
