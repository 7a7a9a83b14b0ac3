/*
 * Measures the deer, weapons, ground and trees without drawing them: the tests build models in a
 * bare Runtime and read back part positions, mesh pointers, triangle counts and vertex colours. A
 * deer's response value becomes a DeerPose, which DeerModel::apply puts on the parts; the
 * DeerPoser tests follow the same value from an Animator over stepped frames. Weapon and deer
 * motion moves on when the runtime is stepped, so a change is set first, then one or more steps
 * run, then the result is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/deer_model.h"
#include "game/art/deer_poser.h"
#include "game/art/prop_models.h"
#include "game/art/terrain_model.h"
#include "game/art/weapon_models.h"
#include "game/art/weapon_view_model.h"
#include "game/wildlife/deer_animation.h"

namespace {

TEST(DeerPose, EachResponseValueHasItsMotion) {
    // Both samples lie well after the fall: at 2 s and at 10 s the roll is exactly 90 degrees, so
    // the pose has to stop there instead of turning on with time.
    const DeerPose dead = DeerPose::forResponse(6, 2.0f);
    EXPECT_FLOAT_EQ(dead.bodyRoll, 90) << "lies on its side";
    EXPECT_GT(dead.bodyDrop, 0.5f);
    EXPECT_FLOAT_EQ(DeerPose::forResponse(6, 10.0f).bodyRoll, 90) << "and stays down";
    // The flinch starts between 10 and 30 degrees of pitch and is under 0.1 one second later; the
    // absolute values leave its direction free.
    EXPECT_LT(std::abs(DeerPose::forResponse(4, 0.0f).bodyPitch), 30);
    EXPECT_LT(std::abs(DeerPose::forResponse(4, 1.0f).bodyPitch), 0.1f) << "a flinch settles";
    EXPECT_GT(std::abs(DeerPose::forResponse(4, 0.0f).bodyPitch), 10);
    // Walking: each front leg swings with the opposite hind leg; running: front legs together.
    const DeerPose walk = DeerPose::forResponse(2, 0.2f);
    // Legs 0 and 1 are the front pair and leg 3 is the hind leg across from 0. The minus sign on
    // leg 1 separates this gait from the run below, where 0 and 1 are equal.
    EXPECT_FLOAT_EQ(walk.legPitch[0], walk.legPitch[3]);
    EXPECT_FLOAT_EQ(walk.legPitch[0], -walk.legPitch[1]);
    const DeerPose run = DeerPose::forResponse(3, 0.1f);
    EXPECT_FLOAT_EQ(run.legPitch[0], run.legPitch[1]);
    EXPECT_GT(std::abs(run.legPitch[0]), std::abs(walk.legPitch[0]));
    // Values without a motion of their own fall back to idle, response 1. Both poses are taken at
    // the same second, so a neck that moves with time would still match.
    for (int unknown : {0, 5, 99}) {
        const DeerPose p = DeerPose::forResponse(unknown, 1.0f), idle = DeerPose::forResponse(1, 1.0f);
        EXPECT_FLOAT_EQ(p.neckPitch, idle.neckPitch) << unknown;
    }
}

TEST(DeerModel, StagsCarryAntlersOnASeparateHead) {
    engine::Runtime runtime;
    const DeerParts stag = DeerModel::build(runtime, "STAG 1", true);
    const DeerParts doe = DeerModel::build(runtime, "DOE 1", false);
    EXPECT_NE(stag.antlers, nullptr);
    EXPECT_EQ(doe.antlers, nullptr);
    // The antlers hang on the head rather than on the root, so they follow its movement and go
    // with it when it is destroyed below.
    EXPECT_EQ(&stag.antlers->transform().parent()->entity(), stag.head);
    const DeerParts found = DeerModel::find(*stag.root);
    EXPECT_EQ(found.head, stag.head);
    EXPECT_EQ(found.legs[3], stag.legs[3]);
    // The head stands well above the ground and ahead of the body.
    EXPECT_GT(stag.head->transform().position().y, 1.2f);
    EXPECT_GT(stag.head->transform().position().z, 0.5f);

    // After this, stag.head and stag.antlers must not be followed, because their entities are
    // gone; the test goes on from stag.root and asks find for the parts again.
    runtime.destroy(*stag.head);
    runtime.step(1.0f / 60.0f);
    const DeerParts headless = DeerModel::find(*stag.root);
    EXPECT_EQ(headless.head, nullptr);
    EXPECT_EQ(headless.antlers, nullptr);
    // The head and antlers are null here, so apply has to pass over missing parts and still pose
    // the rest.
    DeerModel::apply(headless, DeerPose::forResponse(6, 1.0f));
    EXPECT_LT(headless.body->transform().position().y, 0.5f) << "the body still falls";
}

// A far deer is the same figure with fewer sides: every part keeps its size (the bounds of
// its stand-in within a few centimetres) on fewer triangles, the whole deer on under a third.
TEST(DeerModel, EveryPartHasAFarStandInOfTheSameSizeAndFarFewerTriangles) {
    engine::Runtime runtime;
    const DeerParts stag = DeerModel::build(runtime, "STAG 1", true);
    // Legs 0 and 3 stand for a front and a hind leg, so the totals below are sums over these six
    // parts.
    const engine::Entity* parts[] = {stag.body, stag.legs[0], stag.legs[3], stag.neck, stag.head, stag.antlers};
    size_t near = 0, far = 0;
    for (const engine::Entity* part : parts) {
        const auto& r = *part->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(r.lowDetailMesh) << part->name();
        EXPECT_EQ(r.lowDetailDistance, DeerModel::kFarDistance);
        EXPECT_LT(r.lowDetailMesh->triangleCount(), r.mesh->triangleCount()) << part->name();
        EXPECT_NEAR(r.lowDetailMesh->boundsRadius(), r.mesh->boundsRadius(), 0.05f) << part->name();
        near += r.mesh->triangleCount();
        far += r.lowDetailMesh->triangleCount();
    }
    // Multiplying keeps the comparison in whole numbers: with 900 near triangles, 299 far ones
    // pass and 300 fail.
    EXPECT_LT(far * 3, near) << far << " of " << near;
}

TEST(WeaponModels, SevenWeaponsInSlotOrderWithMuzzlesAhead) {
    const char* names[] = {"M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper", "Frag Grenade"};
    ASSERT_EQ(WeaponModels::all().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        const WeaponModelInfo& w = WeaponModels::all()[i];
        EXPECT_EQ(w.name, names[i]);
        ASSERT_TRUE(w.mesh);
        EXPECT_GT(w.mesh->triangleCount(), 10u) << w.name;
        EXPECT_GT(w.viewOffset.z, 0.2f) << w.name << " sits in front of the camera";
        if (w.name == "Frag Grenade") continue;
        EXPECT_GT(w.muzzle.z, 0.1f) << w.name;
        // The front of the bounding sphere is the furthest the muzzle may reach: a centre at 0.2
        // with a radius of 0.5 allows 0.7.
        EXPECT_LE(w.muzzle.z, w.mesh->boundsCenter().z + w.mesh->boundsRadius())
            << w.name << " muzzle on the model";
    }
    EXPECT_EQ(WeaponModels::find("m4"), nullptr) << "names compare exactly";
}

TEST(WeaponModels, EachHasItsOwnShapeAndPartsWithinTheViewModelsBudget) {
    // Length (along the barrel) and height of each, in metres: a pistol is short, the long
    // guns long, the sniper's scope and the M4's carry handle stand tall over the receiver.
    struct Case {
        const char* name;
        // Lengths are measured from the rearmost to the foremost vertex, but minTop is counted up
        // from the model's origin, so moving a mesh up or down changes the result although its
        // shape stays the same.
        float minLength, maxLength, minTop;
        size_t minColours;
    };
    const Case cases[] = {{"M1911", 0.2f, 0.24f, 0.05f, 2},   {"Shotgun", 1.0f, 1.15f, 0.04f, 3},
                          {"MP5", 0.55f, 0.7f, 0.06f, 3},     {"AK47", 0.95f, 1.05f, 0.06f, 4},
                          {"M4", 0.78f, 0.86f, 0.1f, 2},      {"Sniper", 1.1f, 1.2f, 0.125f, 5},
                          {"Frag Grenade", 0.05f, 0.1f, 0.06f, 2}};
    for (const Case& c : cases) {
        const WeaponModelInfo* w = WeaponModels::find(c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_LE(w->mesh->triangleCount(), 4000u) << c.name;
        // The extremes start far outside the size of a weapon, so the first vertex replaces all
        // three.
        float lo = 1e9f, hi = -1e9f, top = -1e9f;
        std::set<std::tuple<int, int, int>> colours;
        for (const engine::MeshVertex& v : w->mesh->vertices()) {
            lo = std::min(lo, v.position.z);
            hi = std::max(hi, v.position.z);
            top = std::max(top, v.position.y);
            // The set keeps one entry per distinct colour, so a thousand vertices in two paints
            // count as 2.
            colours.insert({v.r, v.g, v.b});
        }
        EXPECT_GE(hi - lo, c.minLength) << c.name;
        EXPECT_LE(hi - lo, c.maxLength) << c.name;
        EXPECT_GE(top, c.minTop) << c.name;
        EXPECT_GE(colours.size(), c.minColours) << c.name << ": painted by part";
    }
}

TEST(WeaponViewModel, KicksFlashesAndSpringsBack) {
    engine::Runtime runtime;
    engine::Entity& e = runtime.createEntity("Weapon");
    WeaponViewModel& w = e.addComponent<WeaponViewModel>();
    w.ShowWeapon("Shotgun");
    // Read after ShowWeapon and before the kick, so it is this weapon's resting place, the one the
    // spring has to return to.
    const engine::Vector3 rest = e.transform().localPosition();
    w.Kick();
    runtime.step(1.0f / 60.0f);
    EXPECT_TRUE(w.flashVisible());
    EXPECT_LT(e.transform().localPosition().z, rest.z) << "thrown back";
    EXPECT_NE(e.getComponent<engine::MeshRenderer>()->material, nullptr) << "the flash lights the weapon";
    runtime.step(1.0f / 60.0f);
    EXPECT_TRUE(w.flashVisible()) << "and again the next frame";
    runtime.step(1.0f / 60.0f);
    EXPECT_FALSE(w.flashVisible()) << "the flash is lit for two frames";
    EXPECT_EQ(e.getComponent<engine::MeshRenderer>()->material, nullptr) << "the weapon's own look again";
    // Sixty frames give the spring one second to bring the weapon back to within a millimetre of
    // rest.
    for (int i = 0; i < 60; ++i) runtime.step(1.0f / 60.0f);
    EXPECT_FALSE(w.flashVisible());
    EXPECT_NEAR(e.transform().localPosition().z, rest.z, 1e-3);
    w.ShowWeapon("Frag Grenade");
    w.Kick();
    runtime.step(1.0f / 60.0f);
    EXPECT_FALSE(w.flashVisible()) << "a grenade has no muzzle";
    // Comparing pointers shows that the view model uses the catalogue's own mesh, not a copy, and
    // that the swap from the shotgun took effect.
    EXPECT_EQ(e.getComponent<engine::MeshRenderer>()->mesh, WeaponModels::find("Frag Grenade")->mesh);
}

TEST(TerrainHeights, ReadsBetweenSamplesAndClampsAtTheEdges) {
    // Three columns by two rows, 2 m apart, with the corner at x 10, z 20 and a base height of 1
    // that is added to each sample. The grid therefore spans x 10 to 14 and z 20 to 22.
    TerrainHeights t{3, 2, 2.0f, {10, 1, 20}, {0, 2, 4, 2, 4, 6}};
    struct Case {
        float x, z, height;
    };
    // At (11, 21) the point is in the middle of the first cell: samples 0, 2, 2 and 4 average 2,
    // plus the base gives 3. (0, 0) is held to the first sample, 0 + 1, and (99, 99) to the last,
    // 6 + 1.
    const Case cases[] = {{10, 20, 1}, {12, 20, 3}, {11, 20, 2}, {11, 21, 3},
                          {14, 22, 7}, {0, 0, 1},   {99, 99, 7}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(t.heightAt(c.x, c.z), c.height) << c.x << "," << c.z;
}

// The share of grass in the ground's colour: what the ground cover may grow on.
TEST(TerrainModel, GrassCoversDryFlatsAndGivesWayToEarthStoneAndMud) {
    const engine::Vector3 up{0, 1, 0};
    struct Case {
        const char* ground;
        engine::Vector3 at, normal;
        // Equal bounds demand an exact share; a range leaves the blend between two kinds of ground
        // free to be tuned.
        float lowest, highest;
    };
    // The water stands at height 1 in these cases, so 0.5 is under it and 1.2 just above. A normal
    // of (0.3, 1, 0) is a slope of about 17 degrees and (1.2, 1, 0) one of about 50.
    const Case cases[] = {
        {"a dry flat", {0, 5, 0}, up, 1, 1},
        {"a gentle slope", {0, 5, 0}, engine::Vector3{0.3f, 1, 0}.normalized(), 0.8f, 0.95f},
        {"a slope turned to earth", {0, 5, 0}, engine::Vector3{1.2f, 1, 0}.normalized(), 0, 0},
        {"the muddy bank just above the water", {0, 1.2f, 0}, up, 0, 0},
        {"the bank drying out", {0, 1.8f, 0}, up, 0.2f, 0.8f},
        {"under the water", {0, 0.5f, 0}, up, 0, 0},
    };
    for (const Case& c : cases) {
        const float share = TerrainModel::grassShare(c.at, c.normal, 1);
        EXPECT_GE(share, c.lowest) << c.ground;
        EXPECT_LE(share, c.highest) << c.ground;
    }
}

TEST(TerrainModel, CutsTheGroundIntoChunksThatMeet) {
    engine::Runtime runtime;
    // 65 by 40 samples enclose 64 by 39 cells of two triangles, 4992 in all. Chunks have to share
    // the samples along a seam, but a cell belongs to one chunk.
    TerrainHeights t{65, 40, 1.0f, {}, std::vector<float>(65 * 40, 0.5f)};
    engine::Entity& terrain = TerrainModel::build(runtime, t);
    ASSERT_EQ(terrain.transform().childCount(), 4u);
    size_t triangles = 0;
    for (engine::Transform* chunk : terrain.transform().children()) {
        triangles += chunk->entity().getComponent<engine::MeshRenderer>()->mesh->triangleCount();
    }
    EXPECT_EQ(triangles, 64u * 39u * 2u) << "every cell once, no gaps, no overlaps";
}

TEST(TerrainModel, FarChunksDrawEverySecondSampleOverTheSameGround) {
    engine::Runtime runtime;
    std::vector<float> heights;
    for (int z = 0; z < 33; ++z) {
        // Samples are stored row by row with x running fastest. The heights repeat every three
        // columns, so skipping samples changes the surface, which is why the radii below are
        // compared with some slack.
        for (int x = 0; x < 34; ++x) heights.push_back(static_cast<float>(x % 3));
    }
    engine::Entity& parent = runtime.createEntity("Ground");
    // 33 columns halve evenly into one chunk; the 34th column makes a one-cell chunk that cannot.
    TerrainModel::buildChunks(runtime, parent.transform(), {34, 33, 2.0f, {}, heights}, 32, 50, 0.5f);
    ASSERT_EQ(parent.transform().childCount(), 2u);
    // This chunk is 32 by 32 cells, 2048 triangles. Every second sample leaves 16 by 16 cells and
    // 512 triangles, every fourth 8 by 8 and 128: hence the factors 4 and 16.
    const auto* near = parent.transform().children()[0]->entity().getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(near->lowDetailMesh);
    EXPECT_EQ(near->lowDetailDistance, 50);
    EXPECT_EQ(near->lowDetailMesh->triangleCount() * 4, near->mesh->triangleCount());
    EXPECT_NEAR(near->lowDetailMesh->boundsRadius(), near->mesh->boundsRadius(), 0.5f)
        << "the same 64 m square";
    // Every fourth sample past four times the distance, and a step coarser at a low share.
    ASSERT_TRUE(near->lowestDetailMesh);
    EXPECT_EQ(near->lowestDetailDistance, 200);
    EXPECT_EQ(near->lowestDetailMesh->triangleCount() * 16, near->mesh->triangleCount());
    EXPECT_NEAR(near->lowestDetailMesh->boundsRadius(), near->mesh->boundsRadius(), 0.5f);
    EXPECT_EQ(near->coarserAtShare, 0.5f);
    const auto* edge = parent.transform().children()[1]->entity().getComponent<engine::MeshRenderer>();
    // One cell across cannot be halved, so both coarser meshes stay null, and code that picks a
    // mesh by distance has to expect that.
    EXPECT_FALSE(edge->lowDetailMesh);
    EXPECT_FALSE(edge->lowestDetailMesh);
}

}  // namespace

namespace {

TEST(DeerPoser, FollowsTheStateOfTheDeersMachineOnTheObjectAbove) {
    engine::Runtime runtime;
    runtime.addSystem(std::make_unique<engine::AnimationSystem>());
    engine::Entity& deerObject = runtime.createEntity("DOE");
    engine::Animator& animator = deerObject.addComponentWith<engine::Animator>(
        [](engine::Animator& a) { a.controller = DeerAnimation::controller(); });
    // The model hangs under the deer's object and the poser sits on the model's root, so it has to
    // look upwards for the Animator.
    const DeerParts deer = DeerModel::build(runtime, "Model", false, &deerObject.transform());
    DeerPoser& poser = deer.root->addComponent<DeerPoser>();
    runtime.step(1.0f / 60.0f);
    animator.setInteger("Response", 2);
    runtime.step(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Walk");
    EXPECT_EQ(poser.response(), 2);
    animator.setInteger("Response", 6);
    // Sixty small steps make one second since the change to 6. A clock that had not restarted
    // would also hold the quarter second spent walking and miss the 0.05 tolerance.
    for (int i = 0; i < 60; ++i) runtime.step(1.0f / 60.0f);
    EXPECT_EQ(poser.response(), 6);
    EXPECT_NEAR(poser.poseSeconds(), 1.0f, 0.05f) << "counted from the change";
    EXPECT_LT(deer.body->transform().position().y, 0.5f) << "the dead deer lies down";
    animator.setInteger("Response", 3);
    runtime.step(1.0f / 60.0f);
    EXPECT_EQ(poser.response(), 6) << "death is final: a later value does not get it up";
}

TEST(DeerPoser, ShowsTheResponseValueUnderAMachineOfOtherStates) {
    engine::Runtime runtime;
    const DeerParts deer = DeerModel::build(runtime, "DOE", false);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({"Response", engine::AnimatorParameterType::Int});
    // The one state is named after no deer motion, so the state's name tells the poser nothing and
    // the Response parameter has to supply the value.
    controller->states.push_back({"Pose", ""});
    controller->defaultState = "Pose";
    engine::Animator& animator = deer.root->addComponentWith<engine::Animator>(
        [&](engine::Animator& a) { a.controller = controller; });
    DeerPoser& poser = deer.root->addComponent<DeerPoser>();
    animator.setInteger("Response", 3);
    runtime.step(0.25f);
    EXPECT_EQ(poser.response(), 3);
}

}  // namespace

TEST(PropModels, CrownBallsHoldEveryLeafAndNeedleOfTheirTree) {
    for (const char* model : {"conifer", "broadleaf", "tree"}) {
        SCOPED_TRACE(model);
        const auto balls = PropModels::crown(model);
        ASSERT_FALSE(balls.empty());
        // "tree" is checked against the conifer's mesh, so its crown balls must fit that shape as
        // well.
        const auto mesh = std::string_view(model) == "broadleaf" ? PropModels::broadleaf() : PropModels::conifer();
        int leaves = 0;
        for (const engine::MeshVertex& v : mesh->vertices()) {
            // Foliage is told from bark by colour alone: a vertex counts as leaf when its green
            // exceeds its red. Repainting a tree can therefore change what is tested here.
            if (v.g <= v.r) continue;  // bark
            ++leaves;
            bool held = false;
            // One ball is enough to hold a vertex; the extra millimetre absorbs rounding for
            // leaves right on the surface.
            for (const PropModels::CrownBall& b : balls) held |= (v.position - b.centre).magnitude() <= b.radius + 1e-3f;
            EXPECT_TRUE(held) << "vertex at " << v.position.x << ", " << v.position.y << ", " << v.position.z;
        }
        // Without a minimum the loop would also pass on a mesh where no vertex counted as a leaf.
        EXPECT_GT(leaves, 20);
    }
    EXPECT_TRUE(PropModels::crown("rock").empty());
}
