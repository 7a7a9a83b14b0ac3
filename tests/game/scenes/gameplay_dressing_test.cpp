#include "game/scenes/gameplay_dressing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/nav/nav_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"
#include "engine/ui/button.h"
#include "framework/camera/visible_body.h"
#include "framework/player/fps_walker.h"
#include "game/art/deer_poser.h"
#include "game/art/npc_model.h"
#include "game/art/npc_poser.h"
#include "game/art/player_body_model.h"
#include "game/art/prop_models.h"
#include "game/art/weapon_models.h"
#include "game/art/weapon_view_model.h"
#include "game/game_world.h"
#include "game/level/character_damage.h"
#include "game/map/scenery_model.h"
#include "game/npc/npc_appearance.h"
#include "game/scenes/gameplay_scene.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/dear_controller_script.h"

using engine::Entity;
using engine::MeshRenderer;

namespace {

// The real gameplay scene dressed as the window has it, in a world that walks and animates deer.
class GameplayDressingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::setInt("SelectLevel", levelPlayed());
        world.rt.addScene({"Main Menue", nullptr, [](engine::Runtime&, std::any&) {}});
        GameplayScene::Settings settings;
        settings.dress = GameplayDressing::dress;
        world.rt.addScene(GameplayScene::builder(std::move(settings)));
        ASSERT_TRUE(world.rt.loadSceneNow(1));
        world.frames(2);
    }
    virtual int levelPlayed() const { return 0; }
    void pressPlay() { ASSERT_TRUE(world.rt.find("Play Button")->getComponent<engine::Button>()->press()); }
    Entity& camera() { return *world.rt.find("Main Camera"); }
    /// What one camera of the player draws this frame, batch by batch.
    engine::RenderQueue seenBy(Entity& cameraObject) {
        engine::RenderQueue queue;
        const auto view = engine::CameraView::of(*cameraObject.getComponent<engine::Camera>(), 16.0f / 9.0f);
        queue.build(world.rt.findObjectsOfType<MeshRenderer>(), view);
        return queue;
    }
    Entity& heldWeapon() {
        auto& weapons = *camera().transform().find("Weapon")->entity().getComponent<PlayerWeapons>();
        return *weapons.weaponOrder[static_cast<size_t>(weapons.currentWeapon)];
    }

    gametest::GameWorld world;
};

TEST_F(GameplayDressingTest, EveryPieceOfTheMapAndOfTheLevelsIsDrawn) {
    for (SceneryModel* piece : world.rt.findObjectsOfType<SceneryModel>(true)) {
        const Entity& e = piece->entity();
        if (piece->model == "terrain") continue;
        const auto* r = e.getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << e.name() << " (" << piece->model << ")";
        EXPECT_TRUE(r->mesh) << e.name();
    }
    // The ground: a few big chunks that cover every cell of the map once.
    const Entity& terrain = *world.rt.find("Terrain");
    size_t triangles = 0;
    for (const engine::Transform* chunk : terrain.transform().children()) {
        triangles += chunk->entity().getComponent<MeshRenderer>()->mesh->triangleCount();
    }
    EXPECT_LE(terrain.transform().childCount(), 16u);
    EXPECT_EQ(triangles, 256u * 256u * 2u) << "the 512 m map at 2 m a cell";

    int deer = 0, npcs = 0;
    // The level set-up lets go of the chosen level's objects as it starts: look them up anywhere.
    for (const auto& owned : world.rt.entities()) {
        const Entity& e = *owned;
        if (e.getComponent<DearControllerScript>()) {
            deer += e.activeInHierarchy() ? 1 : 0;
            const engine::Transform* model = e.transform().find("Deer Model");
            ASSERT_NE(model, nullptr) << e.name();
            EXPECT_NE(model->entity().getComponent<DeerPoser>(), nullptr);
            const bool stag = e.name().rfind("STAG", 0) == 0;
            EXPECT_EQ(model->find("Body/Neck/Head/Antlers") != nullptr, stag)
                << e.name() << ": stags carry antlers";
        } else if (e.name() == "ExplosiveBarrel") {
            EXPECT_EQ(e.getComponent<MeshRenderer>()->mesh, PropModels::barrel());
        } else if (e.compareTag("arrow")) {
            EXPECT_EQ(e.getComponent<MeshRenderer>()->mesh, PropModels::arrow());
        } else if (e.compareTag("Head")) {
            EXPECT_EQ(e.getComponent<MeshRenderer>(), nullptr) << "the head marker is the game's, not seen";
        } else if (const auto* look = e.getComponent<NpcAppearance>()) {
            ++npcs;
            EXPECT_EQ(e.getComponent<MeshRenderer>(), nullptr) << e.name() << ": its model draws it";
            const engine::Transform* model = e.transform().find("Npc Model");
            ASSERT_NE(model, nullptr) << e.name();
            EXPECT_NE(model->entity().getComponent<NpcPoser>(), nullptr);
            EXPECT_TRUE(NpcModel::hasLook(look->modelName)) << e.name() << ": " << look->modelName;
            EXPECT_NE(model->find("Body/Rifle"), nullptr) << e.name();
        }
    }
    EXPECT_GE(deer, 1) << "level 0, the level played, holds its deer";
    EXPECT_EQ(npcs, 3) << "the ranger of level 1 and the poachers of level 11";
}

TEST_F(GameplayDressingTest, TheWoodsAreDrawnInAFewInstancedBatches) {
    const engine::RenderQueue world3d = seenBy(camera());
    const size_t batches = world3d.opaque().size() + world3d.transparent().size();
    EXPECT_LE(batches, 40u) << "one draw per mesh kind and ground chunk, whatever the number of trees";
    EXPECT_GT(world3d.instanceCount(), 300u) << "the clearing is ringed by woods";
    for (const auto& b : world3d.opaque()) {
        EXPECT_NE(b.mesh->name().rfind("Shotgun", 0), 0u) << "no weapon in the world camera's picture";
    }

    // The weapon camera sees the weapon in hand alone.
    const engine::RenderQueue hand = seenBy(camera().transform().find("Weapon Camera")->entity());
    ASSERT_EQ(hand.opaque().size(), 1u);
    EXPECT_EQ(hand.opaque()[0].mesh, WeaponModels::find(heldWeapon().name())->mesh);
}

TEST_F(GameplayDressingTest, AShotOfTheWeaponInHandKicksItsViewModel) {
    auto& view = *heldWeapon().transform().find("View Model")->entity().getComponent<WeaponViewModel>();
    world.frames(1);
    EXPECT_EQ(view.kick(), 0) << "no shot yet";
    heldWeapon().getComponent<WeaponBehavior>()->shootStartTime = 7;
    world.frames(1);
    EXPECT_GT(view.kick(), 0.5f);
}

TEST_F(GameplayDressingTest, TheHuntersBodyIsDrawnOnlyWhileTheCameraOrbitsAndStandsOnTheGround) {
    Entity& player = *world.rt.find("FPS Player");
    auto& body = *player.transform().find("Visible Body")->entity().getComponent<fw::VisibleBody>();
    Entity& full = player.transform().find("Visible Body/Full Body")->entity();
    const auto* renderer = full.getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, PlayerBodyModel::mesh());
    world.frames(1);
    EXPECT_FALSE(renderer->enabled()) << "first person: nobody sees his own back";
    const auto* weaponCamera = world.rt.find("Weapon Camera")->getComponent<engine::Camera>();
    EXPECT_TRUE(weaponCamera->enabled());
    body.ShowThirdPersonBody();
    world.frames(1);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(weaponCamera->enabled()) << "the weapon in his hands is not held before the orbiting camera";
    const float capsule = player.getComponent<fw::FPSWalker>()->capsuleHeight();
    EXPECT_NEAR(full.transform().position().y, player.transform().position().y - capsule / 2, 1e-3f)
        << "feet on the ground";
    body.ShowFirstPersonBody();
    world.frames(1);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(weaponCamera->enabled());
}

TEST_F(GameplayDressingTest, TheDeerModelWalksWhenTheLevelStartsAndFallsWhenKilled) {
    pressPlay();
    world.seconds(1);
    Entity& stag = *world.rt.find("STAG 1");
    const DeerPoser& poser = *stag.transform().find("Deer Model")->entity().getComponent<DeerPoser>();
    EXPECT_EQ(poser.response(), 2) << "level 0's stag walks its path";
    stag.getComponent<CharacterDamage>()->ApplyDamage(500, engine::Vector3::forward(), {}, nullptr, true,
                                                      false, nullptr, 0);
    world.seconds(1.5f);
    EXPECT_EQ(poser.response(), 6);
    EXPECT_LT(stag.transform().find("Deer Model/Body")->position().y - stag.transform().position().y, 0.5f)
        << "the body lies on the ground";
}

// Level 11 played: its poachers' brains walk their patrol and shoot, and their models show it.
class DressedPoacherPatrolTest : public GameplayDressingTest {
  protected:
    int levelPlayed() const override { return 11; }
    const NpcPoser& poser(const char* npc) {
        return *world.rt.find(npc)->transform().find("Npc Model")->entity().getComponent<NpcPoser>();
    }
};

TEST_F(DressedPoacherPatrolTest, ThePoachersWalkTheirPatrolAndRaiseTheirRiflesToShoot) {
    pressPlay();
    world.seconds(1.5f);
    float stride = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.frames(1);
        stride = std::max(stride, std::abs(poser("Poacher 1").pose().legPitch[0]));
        EXPECT_EQ(poser("Poacher 1").pose().aim, 0) << "no one to shoot at yet";
    }
    EXPECT_GT(stride, 15) << "the patrol walks";

    // The player walks into the clearing, in the middle of the patrol.
    world.rt.find("FPS Player")->transform().setPosition({-60, 2.03f, 224});
    bool aimed = false;
    for (int frame = 0; frame < 8 * 60 && !aimed; ++frame) {
        world.frames(1);
        for (const char* npc : {"Poacher 1", "Poacher 2"}) {
            if (poser(npc).pose().aim < 1) continue;
            aimed = true;
            const engine::Transform& rifle = *world.rt.find(npc)->transform().find("Npc Model/Body/Rifle");
            EXPECT_GT(rifle.position().y - world.rt.find(npc)->transform().position().y, 1.3f)
                << npc << "'s rifle at his shoulder";
        }
    }
    EXPECT_TRUE(aimed) << "a poacher raised his rifle at the player";
}

}  // namespace
