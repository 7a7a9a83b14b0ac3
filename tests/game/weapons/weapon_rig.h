#pragma once
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "framework/recording_player.h"
#include "game/game_world.h"
#include "game/weapons/input_control.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_table.h"

namespace weapontest {

inline constexpr float kFrame = 1.0f / 60.0f;

/// In the game world (its systems, a fresh preference store): a player with a camera looking
/// down +Z from the origin and an input component the test drives by hand (it is disabled, so
/// the devices never overwrite `fireHold`, and fires by hand, so no aim ray does either).
struct WeaponRig {
    gametest::GameWorld world;
    engine::Runtime& rt = world.rt;
    engine::Entity& player;
    fwtest::RecordingPlayer& fps;
    InputControl& input;
    engine::Entity& camera;

    WeaponRig()
        : player(rt.createEntity("FPS Player")),
          fps(player.addComponent<fwtest::RecordingPlayer>()),
          input(player.addComponentWith<InputControl>([](InputControl& c) {
              c.setEnabled(false);
              c.AutomaticFiring = false;
          })),
          camera(rt.createEntity("Main Camera", &player.transform())) {}

    /// A weapon object under the camera with the figures of a table slot (or -1 for none).
    WeaponBehavior& addWeapon(const std::string& name, int slot = -1) {
        engine::Entity& obj = rt.createEntity(name, &camera.transform());
        return obj.addComponentWith<WeaponBehavior>([&](WeaponBehavior& w) {
            if (slot >= 0) applyWeaponFigures(w, slot);
            w.haveWeapon = true;
            w.InputComponent = &input;
            w.FPSPlayerComponent = &fps;
            w.mainCamTransform = &camera;
        });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

};

}  // namespace weapontest
