/*
 * Loads the real gameplay scene with its dressing and checks what the player would see: meshes,
 * draw batches, animated models, scope, shot effects and the kill card. The base fixture loads the
 * level that levelPlayed() names, and derived fixtures override it or add set-up of their own. A
 * test presses Play when it needs the level running, then acts through input, components or direct
 * hits and steps frames before reading most results. Visual state is judged through renderers,
 * render queues, poses and particle pools, not through pixels.
 */
#include "game/scenes/gameplay_dressing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/math/mathf.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_pool.h"
#include "engine/ui/text.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_instances.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "framework/camera/visible_body.h"
#include "framework/damage/explosive_barrel.h"
#include "framework/weapons/thrown_grenade.h"
#include "framework/player/fps_walker.h"
#include "framework/player/mouse_look.h"
#include "game/art/deer_poser.h"
#include "game/art/npc_model.h"
#include "game/art/npc_poser.h"
#include "game/art/player_body_model.h"
#include "game/art/prop_models.h"
#include "game/art/weapon_models.h"
#include "game/art/weapon_view_model.h"
#include "game/gameplay_world.h"
#include "game/wildlife/character_damage.h"
#include "game/map/scenery_model.h"
#include "game/data/weapon_catalogue.h"
#include "game/npc/npc_appearance.h"
#include "game/player/scope_view.h"
#include "game/scenes/quality_look.h"
#include "game/scenes/shot_effects.h"
#include "game/weapons/shot_card.h"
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
    // levelPlayed() is called here and not in a constructor, so a derived fixture's override
    // already decides which level loads. The settings are moved into load() and cannot be reused
    // afterwards.
    void SetUp() override {
        GameplayScene::Settings settings;
        settings.dress = GameplayDressing::dress;
        ASSERT_TRUE(world.load(levelPlayed(), std::move(settings)));
        world.frames(2);
    }
    virtual int levelPlayed() const { return 0; }
    // Loading leaves the level waiting at its Play button. Tests of the dressing alone skip this
    // call; those that need the hunt under way make it first and then allow time for the start.
    void pressPlay() { ASSERT_TRUE(world.rt.find("Play Button")->getComponent<engine::Button>()->press()); }
    Entity& camera() { return *world.rt.find("Main Camera"); }
    /// What one camera of the player draws this frame, batch by batch.
    engine::RenderQueue seenBy(Entity& cameraObject) {
        // The queue is built afresh from the renderers as they stand at the call, so it is a
        // snapshot: call again after anything moves or is switched. The view takes a 16:9 screen,
        // which affects what falls inside it and so the batch counts.
        engine::RenderQueue queue;
        const auto view = engine::CameraView::of(*cameraObject.getComponent<engine::Camera>(), 16.0f / 9.0f);
        queue.build(world.rt.findObjectsOfType<MeshRenderer>(), view);
        return queue;
    }
    // Looks the weapon up through the current slot at each call. A reference kept across a weapon
    // change still names the old weapon, so call this again after SelectWeapon has run.
    Entity& heldWeapon() {
        auto& weapons = *camera().transform().find("Weapon")->entity().getComponent<PlayerWeapons>();
        return *weapons.weaponOrder[static_cast<size_t>(weapons.currentWeapon)];
    }

    gametest::GameplayWorld world;
};

TEST_F(GameplayDressingTest, EveryPieceOfTheMapAndOfTheLevelsIsDrawn) {
    for (SceneryModel* piece : world.rt.findObjectsOfType<SceneryModel>(true)) {
        const Entity& e = piece->entity();
        // The terrain piece is drawn by its child chunks, which are checked below, so it is not
        // asked for a mesh of its own.
        if (piece->model == "terrain") continue;
        const auto* r = e.getComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr) << e.name() << " (" << piece->model << ")";
        EXPECT_TRUE(r->mesh) << e.name();
    }
    // The ground: chunks that cover every cell of the map once, 64 m a side, few enough draws
    // and small enough that the camera leaves out those it does not see.
    const Entity& terrain = *world.rt.find("Terrain");
    // 512 m at 2 m a cell is 256 cells a side, and two triangles a cell make 131,072. The 64 m
    // chunks make 8 by 8, hence 64 children. A chunk missing, or one covering a neighbour's cells
    // as well, would upset the sum.
    size_t triangles = 0;
    for (const engine::Transform* chunk : terrain.transform().children()) {
        triangles += chunk->entity().getComponent<MeshRenderer>()->mesh->triangleCount();
    }
    EXPECT_EQ(terrain.transform().childCount(), 64u);
    EXPECT_EQ(triangles, 256u * 256u * 2u) << "the 512 m map at 2 m a cell";

    int deer = 0, npcs = 0;
    // The level set-up lets go of the chosen level's objects as it starts: look them up anywhere.
    for (const auto& owned : world.rt.entities()) {
        const Entity& e = *owned;
        if (e.getComponent<DearControllerScript>()) {
            // Just the deer active in the hierarchy are counted, but the model, poser and antler
            // checks below apply to inactive ones too, so a badly dressed deer of another level
            // still fails.
            deer += e.activeInHierarchy() ? 1 : 0;
            const engine::Transform* model = e.transform().find("Deer Model");
            ASSERT_NE(model, nullptr) << e.name();
            EXPECT_NE(model->entity().getComponent<DeerPoser>(), nullptr);
            // rfind with position 0 tests for a prefix, so "STAG 1" counts as a stag. The
            // comparison works both ways: a stag without antlers fails, and so does another deer
            // that has them.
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
            // Counted whether active or not, unlike the deer. That is why the total can be 3 while
            // level 0 is played and these people belong to levels 1 and 11.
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
    // Opaque and transparent batches count together. The ground alone has 64 chunks, so the limit
    // of 45 can hold only if the camera leaves some of them out, as well as trees sharing their
    // draws.
    const size_t batches = world3d.opaque().size() + world3d.transparent().size();
    EXPECT_LE(batches, 45u)
        << "one draw per mesh kind (near or far stand-in) and ground chunk, whatever the number of trees";
    // The lower bound gives the batch limit its meaning: an almost empty view would also need few
    // batches.
    EXPECT_GT(world3d.instanceCount(), 300u) << "the clearing is ringed by woods";
    for (const auto& b : world3d.opaque()) {
        EXPECT_NE(b.mesh->name().rfind("Shotgun", 0), 0u) << "no weapon in the world camera's picture";
    }

    // The weapon camera sees the weapon in hand alone.
    const engine::RenderQueue hand = seenBy(camera().transform().find("Weapon Camera")->entity());
    // One batch with the held weapon's own catalogue mesh: scenery leaking into this camera would
    // add batches, and a stale weapon would show another mesh.
    ASSERT_EQ(hand.opaque().size(), 1u);
    EXPECT_EQ(hand.opaque()[0].mesh, WeaponModels::find(heldWeapon().name())->mesh);
}

TEST_F(GameplayDressingTest, AShotOfTheWeaponInHandKicksItsViewModel) {
    auto& view = *heldWeapon().transform().find("View Model")->entity().getComponent<WeaponViewModel>();
    world.frames(1);
    EXPECT_EQ(view.kick(), 0) << "no shot yet";
    // A new start time is what the view model takes for a shot. Setting it by hand tests the kick
    // without going through fire input, and one frame is enough for the kick to rise from 0 to
    // above 0.5.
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
    // The player's transform sits at the middle of the capsule, so the feet are half its height
    // lower. With a capsule 2 m high and the player at y = 1, the body's origin belongs at y = 0,
    // to within a millimetre.
    const float capsule = player.getComponent<fw::FPSWalker>()->capsuleHeight();
    EXPECT_NEAR(full.transform().position().y, player.transform().position().y - capsule / 2, 1e-3f)
        << "feet on the ground";
    // Going back is checked as well, since the body and the weapon camera must swap over together:
    // one is drawn exactly when the other is not.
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
    // The response number tells which animation the poser plays: 2 is expected on the walk and 6
    // after the kill below. The second after Play gives the stag time to set off.
    EXPECT_EQ(poser.response(), 2) << "level 0's stag walks its path";
    stag.getComponent<CharacterDamage>()->ApplyDamage(500, engine::Vector3::forward(), {}, nullptr, true,
                                                      false, nullptr, 0);
    // The fall takes time, so the height is read after 1.5 s. It is measured from the stag's own
    // position, which keeps the half-metre limit independent of how high the ground lies there.
    world.seconds(1.5f);
    EXPECT_EQ(poser.response(), 6);
    EXPECT_LT(stag.transform().find("Deer Model/Body")->position().y - stag.transform().position().y, 0.5f)
        << "the body lies on the ground";
}

// Level 5 played, the woods thickest round its clearing: what each quality step's view draws.
class DressedLevelFiveTest : public GameplayDressingTest {
  protected:
    int levelPlayed() const override { return 5; }
    /// The triangles the player's camera draws from where the level starts, the scene and the
    /// renderer's settings put at `quality` as the game puts them (the shadow pass apart).
    size_t trianglesAt(Quality quality) {
        // Applying a step changes the scene itself and is not undone, so each call replaces the
        // step set by the one before. The renderer's settings are local and start fresh each time.
        const QualityStep& step = QualityCatalogue::step(quality);
        QualityLook::applyToScene(step, world.rt);
        engine::RenderSettings settings;
        QualityLook::apply(step, settings);
        const auto& lens = *camera().getComponent<engine::Camera>();
        // The view must carry the quality's far plane and detail scale before the queue is built,
        // because the queue picks what to draw from it. With the lens's plain far clip, the steps
        // would differ less than they do in the game.
        auto view = engine::CameraView::of(lens, 16.0f / 9.0f, settings.farPlane(lens.farClip));
        view.detailScale = settings.detailDistanceScale;
        engine::RenderQueue queue;
        queue.build(world.rt.findObjectsOfType<MeshRenderer>(), view,
                    world.rt.findObjectsOfType<engine::MeshInstances>(), {settings.farShadingDistance, 0});
        size_t triangles = 0;
        for (const auto* list : {&queue.opaque(), &queue.transparent()}) {
            // A batch draws its mesh once for each instance, so its cost is the product: 40
            // instances of a 100-triangle mesh add 4,000. Counting batches or meshes alone would
            // hide the price of the woods.
            for (const auto& b : *list) triangles += b.mesh->triangleCount() * b.instances.size();
        }
        return triangles;
    }
};

// A browser drawing through a CPU rasteriser pays for every triangle: Low's frame holds under
// 20,000 of them (there it keeps 50 fps and more), Medium's lies between Low's and High's, and
// Low draws less than half of High's.
TEST_F(DressedLevelFiveTest, LowsViewOfTheStartStaysInsideItsTriangleBudget) {
    pressPlay();
    world.seconds(0.5f);
    // The three measurements run in this order and the scene is left at High. The camera is not
    // moved between them and no frame is stepped, so the quality step is what makes the totals
    // differ.
    const size_t low = trianglesAt(Quality::Low), medium = trianglesAt(Quality::Medium),
                 high = trianglesAt(Quality::High);
    EXPECT_LT(low, 20000u) << "Low " << low << ", Medium " << medium << ", High " << high;
    // Doubling the low count avoids an integer division. A Low of 15,000, for example, passes only
    // if High is above 30,000.
    EXPECT_LT(low * 2, high) << "Low " << low << ", High " << high;
    EXPECT_LT(low, medium);
    EXPECT_LT(medium, high);
    EXPECT_FALSE(QualityCatalogue::step(Quality::Low).shadows) << "and no shadow pass drawing the casters again";
}

// Level 11 played: its poachers' brains walk their patrol and shoot, and their models show it.
class DressedPoacherPatrolTest : public GameplayDressingTest {
  protected:
    int levelPlayed() const override { return 11; }
    // Found by name at each call, so the loops below read the pose of the current frame and keep
    // no reference to an NPC.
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
        // A walking leg swings forward and back through zero, so a single frame could catch it
        // upright. The largest absolute pitch over 120 frames shows that a stride was taken,
        // whichever way the leg went first.
        stride = std::max(stride, std::abs(poser("Poacher 1").pose().legPitch[0]));
        EXPECT_EQ(poser("Poacher 1").pose().aim, 0) << "no one to shoot at yet";
    }
    EXPECT_GT(stride, 15) << "the patrol walks";

    // The player walks into the clearing, in the middle of the patrol.
    world.rt.find("FPS Player")->transform().setPosition({-60, 2.03f, 224});
    bool aimed = false;
    // Waits up to 480 frames, which is 8 s at 60 a second, and stops after the first frame with a
    // raised rifle. The time to notice, turn and aim is not fixed, so no exact moment is expected.
    for (int frame = 0; frame < 8 * 60 && !aimed; ++frame) {
        world.frames(1);
        for (const char* npc : {"Poacher 1", "Poacher 2"}) {
            // Aim runs up to 1 as the rifle comes up. Half-raised poses are passed over, since the
            // shoulder height below holds only for the finished one.
            if (poser(npc).pose().aim < 1) continue;
            aimed = true;
            const engine::Transform& rifle = *world.rt.find(npc)->transform().find("Npc Model/Body/Rifle");
            // Height is taken from the poacher's own position and not from the world's zero,
            // because the clearing's ground need not lie at 0.
            EXPECT_GT(rifle.position().y - world.rt.find(npc)->transform().position().y, 1.3f)
                << npc << "'s rifle at his shoulder";
        }
    }
    EXPECT_TRUE(aimed) << "a poacher raised his rifle at the player";
}

// Aiming down the sights of each weapon in hand: the view narrows by the weapon's figure and
// the look slows by as much; the sniper's scope covers the view and the weapon in hand goes.
class ScopeTest : public GameplayDressingTest {
  protected:
    void SetUp() override {
        // The base set-up must come first: it loads the scene in which the Play button is found.
        // The wait then lets the start finish before a test changes weapon.
        GameplayDressingTest::SetUp();
        pressPlay();
        world.seconds(1.2f);
    }
    void take(int slot) {
        auto& weapons = *camera().transform().find("Weapon")->entity().getComponent<PlayerWeapons>();
        // SelectWeapon is a routine that runs over several frames, so starting it does not change
        // the weapon there and then. The wait covers the lowering and raising, and the assertion
        // stops later checks from measuring the wrong weapon.
        weapons.startRoutine(weapons.SelectWeapon(slot, false, false));
        world.seconds(1.5f);
        ASSERT_EQ(weapons.currentWeapon, slot);
    }
    // Sets the button's state and not a single press: it stays down until this is called with
    // false, so the time stepped between two calls is the length of the hold.
    void zoomHeld(bool held) { world.input->virtualInput().setButton("Fire2", held); }
    float fieldOfView() { return camera().getComponent<engine::Camera>()->fieldOfView; }
    const ScopeView& scope() { return *camera().getComponent<ScopeView>(); }
    float lookScale() { return world.rt.find("Camera Pivot")->getComponent<fw::MouseLook>()->lookScale; }
};

TEST_F(ScopeTest, EachWeaponsSightsNarrowTheViewByItsOwnFigureAndEaseBack) {
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        take(slot);
        const float zoom = WeaponCatalogue::at(slot).zoom.first;
        zoomHeld(true);
        world.seconds(0.15f);
        // Progress is compared on a logarithmic scale, where equal steps are equal ratios of zoom.
        // For a zoom of 4, nine tenths of the way means a magnification above 4 to the power 0.9,
        // about 3.48.
        EXPECT_GT(std::log(scope().magnification()), std::log(zoom) * 0.9f) << "most of the way in 0.15 s";
        world.seconds(0.35f);
        EXPECT_NEAR(fieldOfView(), ScopeView::fieldOfViewFor(60, zoom), 0.01f);
        // The look slows by the same ratio as the view narrows: a zoom of 4 leaves a quarter of
        // the turning speed, so the picture crosses the screen at a similar pace.
        EXPECT_NEAR(lookScale(), 1 / zoom, 1e-3f);
        zoomHeld(false);
        // Half a second lets the view ease fully back, and the next weapon then starts from
        // lowered sights at 60 degrees.
        world.seconds(0.5f);
        EXPECT_NEAR(fieldOfView(), 60, 0.01f) << "a long hold let go lowers the sights";
        EXPECT_FLOAT_EQ(lookScale(), 1);
    }
    // The zoom divides the tangent of the half angle, not the angle: tan 30 is 0.577, half of it
    // is 0.289, whose angle is 16.1 degrees, and twice that is 32.2. Halving 60 to 30 would be
    // wrong.
    EXPECT_NEAR(ScopeView::fieldOfViewFor(60, 2), 32.2f, 0.05f) << "half the view's tangent";
}

TEST_F(ScopeTest, TheSnipersScopeCoversTheViewAndStepsToItsSecondZoom) {
    // Slot 5 holds the sniper rifle, whose sights have two steps, 4 and 8.
    take(5);
    const auto* weaponCamera = world.rt.find("Weapon Camera")->getComponent<engine::Camera>();
    zoomHeld(true);
    world.seconds(0.5f);
    EXPECT_TRUE(scope().scopeShown());
    EXPECT_FALSE(weaponCamera->enabled()) << "no weapon in hand drawn inside the scope";
    EXPECT_FLOAT_EQ(scope().targetMagnification(), 4);
    // The wheel steps up and back.
    world.input->virtualInput().setAxis("Mouse Scroll Wheel", 1);
    // The axis is up for one frame and then cleared, so the test gives a single notch of the
    // wheel.
    world.frames(1);
    world.input->virtualInput().setAxis("Mouse Scroll Wheel", 0);
    world.seconds(0.5f);
    EXPECT_FLOAT_EQ(scope().targetMagnification(), 8);
    EXPECT_NEAR(fieldOfView(), ScopeView::fieldOfViewFor(60, 8), 0.01f);
    world.input->virtualInput().setAxis("Mouse Scroll Wheel", -1);
    world.frames(1);
    world.input->virtualInput().setAxis("Mouse Scroll Wheel", 0);
    // The target changes with the notch itself while the view eases after it, so no wait is needed
    // here. Being back at 4 also matters for the next check: the 8 found there must come from the
    // second press and not be left over from the wheel.
    EXPECT_FLOAT_EQ(scope().targetMagnification(), 4);
    // Let go (a long hold lowers the sights) and raise them again at once: the second step.
    zoomHeld(false);
    // Three frames are about 0.05 s, short enough to count as a quick second press.
    world.frames(3);
    zoomHeld(true);
    world.seconds(0.5f);
    EXPECT_FLOAT_EQ(scope().targetMagnification(), 8);
    // Down for longer than a quick second press: the first step again.
    zoomHeld(false);
    // A full second down is past the quick-press limit, so the next raise begins at 4 even though
    // 8 was the last step used.
    world.seconds(1);
    EXPECT_FALSE(scope().scopeShown());
    EXPECT_TRUE(weaponCamera->enabled());
    zoomHeld(true);
    world.seconds(0.5f);
    EXPECT_FLOAT_EQ(scope().targetMagnification(), 4);
}

TEST_F(ScopeTest, HoldingTheBreathSteadiesTheScopeForAFewSeconds) {
    take(5);
    zoomHeld(true);
    // Returns the largest sway seen over the time, not the last, because the drift keeps changing
    // and may pass near zero at the moment of reading. It steps the world itself, so each call
    // measures the stretch following the previous one.
    const auto swing = [&](float seconds) {
        float most = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            world.frames(1);
            most = std::max(most, scope().sway().magnitude());
        }
        return most;
    };
    const float free = swing(3);
    EXPECT_GT(free, 0.1f) << "the aim drifts";
    // Sprint goes down once and is not let go. The first 3 s of the hold must be steady, and by
    // the end of the next 3 s the breath must have run out with the button still down.
    world.input->virtualInput().setButton("Sprint", true);
    const float held = swing(3);
    EXPECT_TRUE(scope().breathHeld());
    // Both later swings are judged against the free one: with a free drift of 0.5, the held one
    // must stay below 0.15 and the winded one must go above 0.5.
    EXPECT_LT(held, free * 0.3f) << "steadied";
    const float winded = swing(3);
    EXPECT_FALSE(scope().breathHeld()) << "no one holds the breath for ever";
    EXPECT_GT(winded, free) << "and the aim shakes while the breath comes back";
    // No frame may be stepped between reading this and the look's sway, since the two are compared
    // for exact equality.
    const engine::Vector2 drift = scope().sway();
    const auto& look = *world.rt.find("Camera Pivot")->getComponent<fw::MouseLook>();
    EXPECT_EQ(look.sway, drift) << "the sway moves the aim itself, so shots go where the reticle is";
}

TEST_F(GameplayDressingTest, TheHunterCarriesTheWeaponInHandWhileTheCameraOrbits) {
    Entity& player = *world.rt.find("FPS Player");
    auto& body = *player.transform().find("Visible Body")->entity().getComponent<fw::VisibleBody>();
    // The same renderer serves all weapons: its mesh is replaced when the weapon changes, so this
    // pointer stays good for the check after SelectWeapon.
    const auto* held = player.transform().find("Visible Body/Full Body/Held Weapon")->entity().getComponent<MeshRenderer>();
    world.frames(1);
    EXPECT_FALSE(held->enabled());
    body.ShowThirdPersonBody();
    world.frames(1);
    EXPECT_TRUE(held->enabled());
    EXPECT_EQ(held->mesh, WeaponModels::find(heldWeapon().name())->mesh);
    auto& weapons = *camera().transform().find("Weapon")->entity().getComponent<PlayerWeapons>();
    weapons.startRoutine(weapons.SelectWeapon(3, false, false));
    world.seconds(1.5f);
    EXPECT_EQ(held->mesh, WeaponModels::find("AK47")->mesh) << "the new weapon in his hands";
}

// --- shot feedback ---------------------------------------------------------------------------

class ShotFeedbackTest : public GameplayDressingTest {
  protected:
    ShotEffects& effects() { return *world.rt.find("Shot Effects")->getComponent<ShotEffects>(); }
    /// A bullet of the weapon in hand along a ray, as its shot would fly.
    void shoot(engine::Vector3 from, engine::Vector3 direction) {
        // Casts the ray and hands the hit straight to the held weapon, so a test chooses the exact
        // line of flight without aiming or pulling the trigger. The ray must meet something within
        // 300 m, or the assertion ends the helper before the hit is read.
        auto* physics = world.rt.getSystem<engine::PhysicsWorld>();
        const auto hit = physics->raycast(from, direction, 300, engine::PhysicsWorld::kDefaultLayers, false);
        ASSERT_TRUE(hit);
        heldWeapon().getComponent<WeaponBehavior>()->HitObject(*hit, direction, false);
    }
};

TEST_F(ShotFeedbackTest, EachSurfaceHasItsOwnPuffAndStillThingsKeepAMark) {
    pressPlay();
    world.frames(1);
    ShotEffects& fx = effects();
    const struct {
        const char* object;
        ShotSurface surface;
    } cases[] = {{"Terrain", ShotSurface::Ground}, {"Tree", ShotSurface::Wood}, {"Rock", ShotSurface::Stone}};
    // The second argument is the point of impact. At a height of 500 it is far above the lake, so
    // the object alone decides; the same terrain struck at -500 gives water.
    for (const auto& c : cases) EXPECT_EQ(fx.surfaceOf(*world.rt.find(c.object), {0, 500, 0}), c.surface) << c.object;
    EXPECT_EQ(fx.surfaceOf(*world.rt.find("Terrain"), {0, -500, 0}), ShotSurface::Water) << "under the lake's surface";
    Entity& stag = *world.rt.find("STAG 1");
    EXPECT_EQ(fx.surfaceOf(stag.transform().find("Body")->entity(), {}), ShotSurface::Flesh);

    // Straight down in front of the player: dust and a mark where the bullet went in.
    const engine::Vector3 eye = camera().transform().position();
    shoot(eye + camera().transform().forward() * 3, {0, -1, 0});
    EXPECT_GT(fx.pool(ShotEffects::Dust).liveCount(), 5);
    ASSERT_EQ(fx.pool(ShotEffects::Hole).liveCount(), 1);
    const engine::Vector3 mark = fx.pool(ShotEffects::Hole).position(0);
    // The ray fell straight down, so the mark's distance from its start should be just the drop.
    // For a mark 1.6 m below the eye the limit is 1.7 m; a mark pushed off to the side would
    // exceed it.
    EXPECT_LT((mark - (eye + camera().transform().forward() * 3)).magnitude(), eye.y - mark.y + 0.1f);
    world.seconds(2);
    EXPECT_EQ(fx.pool(ShotEffects::Dust).liveCount(), 0) << "the dust settles";
    EXPECT_EQ(fx.pool(ShotEffects::Hole).liveCount(), 1) << "the mark stays";
    // A shot into the stag: blood, and no mark left hanging in the air when it moves.
    const engine::Vector3 body = stag.transform().find("Body")->position();
    // Fired from 4 m behind along z and a little above the middle, towards the body. The position
    // is read just before, because the stag has moved during the two seconds above.
    shoot(body + engine::Vector3{0, 0.05f, -4}, {0, 0, 1});
    EXPECT_GT(fx.pool(ShotEffects::Blood).liveCount(), 5);
    // Still the one mark from the ground shot, which shows that the hit on flesh added none.
    EXPECT_EQ(fx.pool(ShotEffects::Hole).liveCount(), 1);
}

TEST_F(ShotFeedbackTest, AWoundedDeerThatFleesLeavesATrailOfBlood) {
    pressPlay();
    world.seconds(1);
    Entity& stag = *world.rt.find("STAG 1");
    const engine::Vector3 start = stag.transform().position();
    // A hit of 5 wounds without killing, so the stag runs. Its starting place is noted first,
    // since the spread of the trail is measured from there.
    stag.getComponent<CharacterDamage>()->ApplyDamage(5, engine::Vector3::forward(), {}, nullptr, true, false,
                                                      nullptr, 0);
    world.seconds(5);
    const engine::ParticlePool& marks = effects().pool(ShotEffects::BloodMark);
    EXPECT_GE(marks.liveCount(), 4) << "drops along its way";
    float furthest = 0;
    for (int i = 0; i < 80; ++i) {
        // Slots are tested one by one because the position of a slot that is not live means
        // nothing here.
        if (marks.live(i)) furthest = std::max(furthest, (marks.position(i) - start).magnitude());
    }
    EXPECT_GT(furthest, 3) << "spread along the path it fled";
}

TEST_F(ShotFeedbackTest, AKillShowsTheShotsCardAndTheCoinsItPaid) {
    pressPlay();
    world.seconds(1);
    Entity& stag = *world.rt.find("STAG 1");
    const engine::Vector3 head = stag.transform().find("Head")->position();
    // Two hits from opposite sides, both aimed at the head position read above. No frame runs
    // between them, so the stag cannot move out of the second line. The card is looked for at
    // once, without a frame in between.
    shoot(head + engine::Vector3{0, 0, -3}, {0, 0, 1});
    shoot(head + engine::Vector3{0, 0, 3}, {0, 0, -1});
    Entity* card = world.rt.find("Shot Card");
    ASSERT_NE(card, nullptr) << "shown after the kill";
    const std::string text = card->getComponent<engine::Text>()->text;
    EXPECT_EQ(text.rfind("Head shot, ", 0), 0u) << text;
    // Checks the form around the distance and not the figure itself, which ShotCardText covers.
    EXPECT_NE(text.find(" m\n" + heldWeapon().name()), std::string::npos) << text;
    ASSERT_NE(world.rt.find("Kill Reward"), nullptr);
    EXPECT_EQ(world.rt.find("Kill Reward")->getComponent<engine::Text>()->text, "+10");
    EXPECT_FLOAT_EQ(world.rt.time().timeScale, 1) << "the hunt goes on";
    world.seconds(3.5f);
    EXPECT_EQ(world.rt.find("Shot Card"), nullptr) << "gone a few seconds later";
    EXPECT_EQ(world.rt.find("Kill Reward"), nullptr);
}

// A kill that pays nothing (an animal the level forbids, a person) shows its card but no coins.
TEST_F(ShotFeedbackTest, AKillThatPaysNothingShowsNoCoins) {
    pressPlay();
    world.seconds(1);
    Entity& stag = *world.rt.find("STAG 1");
    // The tag must change before the shots, as it is what makes this kill one that pays nothing.
    stag.setTag("Not Flesh");
    const int coins = engine::Prefs::getInt("PlayerCoins");
    const engine::Vector3 head = stag.transform().find("Head")->position();
    shoot(head + engine::Vector3{0, 0, -3}, {0, 0, 1});
    shoot(head + engine::Vector3{0, 0, 3}, {0, 0, -1});
    // Without a proven kill, unchanged coins and a missing reward would show nothing about
    // payment.
    ASSERT_LE(stag.getComponent<CharacterDamage>()->hitPoints, 0);
    EXPECT_EQ(engine::Prefs::getInt("PlayerCoins"), coins) << "nothing was paid";
    EXPECT_NE(world.rt.find("Shot Card"), nullptr) << "the shot is still told";
    EXPECT_EQ(world.rt.find("Kill Reward"), nullptr);
}

// A grenade going off on the ground in front of the player: fire, smoke and dirt at the blast,
// a scorch under it that stays after the rest has gone.
// The share of a 16:9 screen the main camera's view gives each live muzzle-smoke sprite.
std::vector<float> smokeShares(const engine::ParticlePool& smoke, Entity& eye) {
    const engine::Transform& t = eye.transform();
    // Half the vertical field of view gives the picture's size at a sprite's depth. At 60 degrees
    // and 1 m the picture is 1.15 m high and 2.05 m wide, so a sprite of radius 0.1 m covers
    // 0.0314 of 2.37 square metres, about 1.3 %.
    const float tanHalf = std::tan(eye.getComponent<engine::Camera>()->fieldOfView * 0.5f * engine::Mathf::kDeg2Rad);
    std::vector<float> shares;
    for (int i = 0; i < smoke.capacity; ++i) {
        if (!smoke.live(i)) continue;
        // Depth is measured along the camera's forward direction, not as straight distance,
        // because the picture's size depends on that alone.
        const float depth = engine::Vector3::dot(smoke.position(i) - t.position(), t.forward());
        const float height = 2 * depth * tanHalf, width = height * 16.0f / 9.0f;
        shares.push_back(engine::Mathf::kPi * smoke.size(i) * smoke.size(i) / (width * height));
    }
    return shares;
}

TEST_F(ShotFeedbackTest, MuzzleSmokeIsSmallHalfASecondOnRisesAndIsGoneWithinTwoSeconds) {
    pressPlay();
    world.frames(1);
    const engine::ParticlePool& smoke = effects().pool(ShotEffects::Smoke);
    // Each weapon's own muzzle, from its view model, as a shot of it would show.
    for (const WeaponModelInfo& w : WeaponModels::all()) {
        // A muzzle at the zero vector marks a weapon that shows no muzzle smoke, so there is
        // nothing to measure.
        if (w.muzzle.sqrMagnitude() == 0) continue;
        SCOPED_TRACE(std::string(w.name));
        WeaponViewModel* view = nullptr;
        for (auto* v : world.rt.findObjectsOfType<WeaponViewModel>(true)) {
            if (v->weapon() == w.name && v->entity().activeInHierarchy()) view = v;
        }
        if (!view) {
            // The weapon is not in hand: its smoke is shown from where the held one's muzzle is.
            view = heldWeapon().transform().find("View Model")->entity().getComponent<WeaponViewModel>();
            // The held view model is made to show the other weapon, so its smoke can be judged
            // without a change of weapon for each catalogue entry.
            view->ShowWeapon(std::string(w.name));
        }
        view->Kick();
        world.frames(1);
        ASSERT_GT(smoke.liveCount(), 0);
        // Mean height of the live sprites. It needs at least one: the assertion above guards the
        // first call, and if none were left at the second, the division of zero by zero would fail
        // the comparison.
        const auto meanHeight = [&] {
            float sum = 0;
            for (int i = 0; i < smoke.capacity; ++i) sum += smoke.live(i) ? smoke.position(i).y : 0;
            return sum / static_cast<float>(smoke.liveCount());
        };
        const float startY = meanHeight();
        world.seconds(0.5f);
        float total = 0;
        for (float share : smokeShares(smoke, camera())) {
            EXPECT_LE(share, 0.03f) << "no sprite over 3 % of the screen";
            total += share;
        }
        // The whole puff has the same limit as a single sprite, so many small ones cannot cover
        // the view together.
        EXPECT_LE(total, 0.03f) << "nor the shot's smoke together";
        EXPECT_GT(meanHeight(), startY + 0.03f) << "it rises";
        world.seconds(1.6f);
        // Read about 2.1 s after the kick. An empty pool here also means the next weapon starts
        // without the last one's smoke in its figures.
        EXPECT_EQ(smoke.liveCount(), 0) << "gone within 2 s";
    }
}

TEST_F(ShotFeedbackTest, EffectsPauseWithTheGameAndClearUnderAnEndPanel) {
    pressPlay();
    world.frames(1);
    ShotEffects& fx = effects();
    const engine::Vector3 eye = camera().transform().position();
    shoot(eye + camera().transform().forward() * 3, {0, -1, 0});
    fx.muzzle(eye + camera().transform().forward() * 0.5f, camera().transform().forward(), camera().transform().right());
    // Two frames under way before the pause, so the particles are caught in motion and a
    // standstill means something.
    world.frames(2);
    const engine::Vector3 before = fx.pool(ShotEffects::Dust).position(0);
    world.rt.time().timeScale = 0;
    // Frames are still stepped at a time scale of 0, but game time does not advance. Exact
    // equality is right, as a held particle must not creep at all.
    world.seconds(1);
    EXPECT_EQ(fx.pool(ShotEffects::Dust).position(0), before) << "paused: held where they were";
    EXPECT_GT(fx.pool(ShotEffects::Smoke).liveCount(), 0);
    world.rt.time().timeScale = 1;
    // Time runs again before the panel appears, so the clearing is due to the panel and not to the
    // pause. Bullet holes are included although they outlast the dust in ordinary play.
    world.rt.find("Panels Canvas")->transform().find("Mission Complete Panel")->entity().setActive(true);
    world.frames(1);
    for (ShotEffects::Kind kind : {ShotEffects::Dust, ShotEffects::Smoke, ShotEffects::Hole, ShotEffects::Casing})
        EXPECT_EQ(fx.pool(kind).liveCount(), 0) << "the end panel stands on a clean screen";
}

TEST_F(ShotFeedbackTest, AGrenadesBlastBurstsIntoFireSmokeAndDirtAndLeavesAScorch) {
    pressPlay();
    world.frames(1);
    ShotEffects& fx = effects();
    for (auto* barrel : world.rt.findObjectsOfType<fw::ExplosiveBarrel>(true))
        EXPECT_TRUE(barrel->explosion.onDetonate) << "every barrel's blast shows too";
    const engine::Vector3 eye = camera().transform().position();
    const engine::Vector3 ahead = eye + camera().transform().forward() * 12;
    // The ground's height is found by a ray from 5 m above eye level, so the blast sits on the
    // terrain even where it slopes. The later distance and scorch checks are all measured from
    // this point.
    const engine::Vector3 ground{ahead.x, world.rt.getSystem<engine::PhysicsWorld>()
                                              ->raycast({ahead.x, eye.y + 5, ahead.z}, {0, -1, 0}, 50)
                                              ->point.y,
                                 ahead.z};
    const auto templates = world.rt.findObjectsOfType<fw::ThrownGrenade>(true);
    ASSERT_EQ(templates.size(), 1u) << "the thrown grenade's template";
    // A copy is exploded and not the template itself. It is placed 5 cm above the ground and
    // switched on before Explode() is called directly, so the test waits for no fuse.
    Entity& grenade =
        world.rt.instantiate(templates[0]->entity(), nullptr, ground + engine::Vector3{0, 0.05f, 0}, {});
    grenade.setActive(true);
    grenade.getComponent<fw::ThrownGrenade>()->Explode();
    world.frames(2);

    const struct {
        ShotEffects::Kind kind;
        const char* what;
        // Lower bounds, not exact counts: they ask for a visible burst of each kind and leave room
        // to tune the numbers.
        int fewest;
    } parts[] = {{ShotEffects::Fire, "fire", 8}, {ShotEffects::BlastSmoke, "smoke", 8}, {ShotEffects::Dirt, "dirt", 15},
                 {ShotEffects::Scorch, "a scorch", 1}};
    for (const auto& p : parts) {
        const engine::ParticlePool& pool = fx.pool(p.kind);
        EXPECT_GE(pool.liveCount(), p.fewest) << p.what;
        for (int i = 0; i < pool.capacity; ++i) {
            if (pool.live(i)) {
                // Checked two frames after the blast, before the pieces have had time to travel
                // far.
                EXPECT_LT((pool.position(i) - ground).magnitude(), 3) << p.what << " near the blast";
            }
        }
    }
    const engine::ParticlePool& scorch = fx.pool(ShotEffects::Scorch);
    ASSERT_TRUE(scorch.live(0));
    EXPECT_NEAR(scorch.position(0).y, ground.y, 0.05f) << "on the ground";
    EXPECT_GT(scorch.size(0), 1) << "metres across";

    world.seconds(5);
    EXPECT_EQ(fx.pool(ShotEffects::Fire).liveCount(), 0) << "the fire is out";
    EXPECT_EQ(fx.pool(ShotEffects::BlastSmoke).liveCount(), 0) << "the smoke has gone";
    EXPECT_EQ(fx.pool(ShotEffects::Dirt).liveCount(), 0) << "the dirt has fallen";
    // Five seconds must be long enough for fire, smoke and dirt to end, yet short of the scorch's
    // own life.
    EXPECT_EQ(scorch.liveCount(), 1) << "the scorch stays a while";
}

TEST(ShotCardText, TellsTheZoneTheDistanceAndTheWeapon) {
    // The distance is shown to the nearest metre, so 86.6 reads 87 and 4.2 reads 4. The weapon's
    // name follows on a line of its own.
    EXPECT_EQ(ShotCard::describe({86.6f, ShotZone::Neck, "Sniper"}), "Neck shot, 87 m\nSniper");
    EXPECT_EQ(ShotCard::describe({4.2f, ShotZone::Leg, "M1911"}), "Leg shot, 4 m\nM1911");
}

}  // namespace
