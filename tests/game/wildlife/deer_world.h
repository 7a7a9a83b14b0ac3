#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_test_worlds.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/image.h"
#include "game/game_world.h"
#include "game/level/extra_work.h"
#include "game/player/fps_player.h"

namespace gametest {

/// Open flat ground from -50 to 150 m on both axes, baked once for the whole run.
inline std::shared_ptr<const engine::NavMesh> fieldMesh() {
    static const std::shared_ptr<const engine::NavMesh> mesh = [] {
        engine::NavGeometry g;
        g.terrain = navtest::flatTerrain(200, 2);
        g.terrain.origin = {-50, 0, -50};
        engine::NavBakeSettings settings;
        settings.cellSize = 0.5f;
        settings.maxClimb = 0.6f;
        std::string error;
        std::shared_ptr<const engine::NavMesh> baked = engine::NavMesh::bake(g, settings, error);
        EXPECT_TRUE(baked) << error;
        return baked;
    }();
    return mesh;
}

/// The game's world with navigation on the field and animation, the player "FPS Player" with
/// its panels, and the level set-up on "ScriptManager" with the level-5 warning image.
class DeerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        auto& rt = world.rt;
        nav = rt.getSystem<engine::NavWorld>();
        nav->setNavMesh(fieldMesh());
        engine::Runtime::WakeBatch batch(rt);
        playerObject = &rt.createEntity("FPS Player");
        playerObject->transform().setPosition({1000, 0, 1000});  // nowhere near a deer
        player = &playerObject->addComponentWith<FPSPlayer>([](FPSPlayer& p) {
            p.currentEnemies.assign(17, 99);
            p.TotalEnemies.assign(17, 99);  // no kill completes the level
            p.removePrefabRoot = false;
        });
        for (auto* panel : {&player->GameOverPanelInstace, &player->MissionCompletePanel}) {
            engine::Entity& e = rt.createEntity("Panel");
            e.setActive(false);
            *panel = &e;
        }
        engine::Entity& manager = rt.createEntity("ScriptManager");
        manager.setTag("ScriptManager");
        work = &manager.addComponent<ExtraWork>();
        work->setEnabled(false);  // the level's number is set by each test
        warning = &rt.createEntity("Warning").addComponent<engine::Image>();
        warning->setEnabled(false);
        work->WarningPanel = warning;
    }

    void setLevel(int level) { work->LevelNo = level; }
    /// Puts the player `metres` from `at` along +X.
    void playerAt(engine::Vector3 at, float metres) {
        playerObject->transform().setPosition(at + engine::Vector3{metres, 0, 0});
    }
    bool lost() const { return player->GameOverPanelInstace->activeSelf(); }

    void frames(int n) { world.frames(n); }
    void seconds(float s) { world.seconds(s); }

    GameWorld world;
    engine::NavWorld* nav = nullptr;
    engine::Entity* playerObject = nullptr;
    FPSPlayer* player = nullptr;
    ExtraWork* work = nullptr;
    engine::Image* warning = nullptr;
};

}  // namespace gametest
