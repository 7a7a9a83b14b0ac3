/*
 * Checks how NPCs look and move, first as bare NpcPose values, then on a built model driven
 * through stepped frames. In the fixture, clips and hit points live on the NPC's object while
 * NpcPoser sits on the model below it and turns the playing clip, recent shots and death into part
 * rotations. The tests change a clip or the hit points, run some time, and read hands, feet and
 * rifle in world space. The last tests cover the looks: which meshes are shared, how they batch,
 * and what an unknown name gets.
 */
#include "game/art/npc_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"
#include "game/art/npc_pose.h"
#include "game/art/npc_poser.h"
#include "game/wildlife/character_damage.h"

using engine::Vector3;

namespace {

TEST(NpcPose, WalkingSwingsTheLegsInTurnAndRunningFurther) {
    // The second argument is the fraction of one pass through the clip, and a positive leg pitch
    // puts the foot behind. 0.25 and 0.75 are half a pass apart, where the swing has the same size
    // and the opposite sign.
    const NpcPose stride = NpcPose::forClip("walk", 0.25f), back = NpcPose::forClip("walk", 0.75f);
    EXPECT_GT(stride.legPitch[0], 20) << "a quarter pass in, the left foot is behind";
    EXPECT_FLOAT_EQ(stride.legPitch[1], -stride.legPitch[0]) << "and the right one ahead";
    EXPECT_FLOAT_EQ(back.legPitch[0], -stride.legPitch[0]) << "half a pass later they have changed places";
    EXPECT_GT(NpcPose::forClip("run", 0.25f).legPitch[0], stride.legPitch[0]);
    EXPECT_GT(NpcPose::forClip("run", 0.25f).bodyPitch, stride.bodyPitch) << "a runner leans forward";
    // A name without a pose of its own gives still legs rather than an error.
    for (const char* still : {"idle", "shoot", "no such clip"}) {
        EXPECT_FLOAT_EQ(NpcPose::forClip(still, 0.25f).legPitch[0], 0) << still;
    }
}

TEST(NpcPose, AimingRaisesTheArmsAndTheRifle) {
    const NpcPose carry = NpcPose::forClip("walk", 0.3f);
    // aimed returns a new pose and leaves carry as it was, so the two can be compared below.
    const NpcPose aimed = carry.aimed(1);
    EXPECT_EQ(carry.aim, 0);
    EXPECT_EQ(aimed.aim, 1);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_LT(aimed.armPitch[i], -75) << "arm " << i << " points ahead";
        EXPECT_LT(aimed.armPitch[i], carry.armPitch[i]);
    }
    EXPECT_FLOAT_EQ(aimed.legPitch[0], carry.legPitch[0]) << "the legs walk on";
    // The blend is linear in the weight: an arm carried at -20 and aimed at -90 would stand at -55
    // halfway.
    EXPECT_FLOAT_EQ(carry.aimed(0.5f).armPitch[1], (carry.armPitch[1] + aimed.armPitch[1]) / 2);
    EXPECT_EQ(carry.aimed(7).aim, 1) << "clamped";
}

TEST(NpcPose, DeathFallsOnTheBackAndStaysDown) {
    EXPECT_FLOAT_EQ(NpcPose::death(0).bodyPitch, 0);
    const NpcPose fallen = NpcPose::death(1), later = NpcPose::death(20);
    // Negative pitch tips the body backwards, the opposite of the runner's forward lean, so -90 is
    // flat on the back.
    EXPECT_FLOAT_EQ(fallen.bodyPitch, -90);
    EXPECT_GT(fallen.bodyDrop, 0.7f);
    EXPECT_FLOAT_EQ(later.bodyPitch, fallen.bodyPitch);
    EXPECT_FLOAT_EQ(later.bodyDrop, fallen.bodyDrop);
}

// An NPC's object as the levels build it, as far as its looks go: the clips the brain plays and
// its hit points, with the model hung under it.
class NpcPoserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime.addSystem(std::make_unique<engine::AnimationSystem>());
        clips = &npc.addComponent<engine::ClipPlayer>();
        clips->wrapMode = engine::WrapMode::Loop;
        struct ClipCase {
            const char* name;
            float length;
            int layer;
        };
        // The clips have a name and a length but no curves, so movement seen in the tests comes
        // from the poser. "shoot" gets a layer of its own, apart from the three looping clips.
        for (const ClipCase& s : {ClipCase{"idle", 2, -1}, ClipCase{"walk", 1.1f, -1},
                                  ClipCase{"run", 0.7f, -1}, ClipCase{"shoot", 0.4f, 0}}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = s.name;
            clip->length = s.length;
            clips->addClip(clip).layer = s.layer;
        }
        // A state exists once its clip has been added, so this has to follow the loop. It exempts
        // the shot from the player's Loop setting.
        clips->state("shoot")->wrapMode = engine::WrapMode::Once;
        hitPoints = &npc.addComponent<CharacterDamage>();
        parts = NpcModel::build(runtime, "Npc Model", "poacher", &npc.transform());
        poser = &parts.root->addComponent<NpcPoser>();
        clips->play("idle");
        // Idle runs for a moment so that each test starts from a posed figure and not from the
        // parts as built.
        seconds(0.1f);
    }
    void seconds(float s) {
        // Time is rounded up to whole frames: seconds(1.0f / 60.0f) runs exactly one step, and
        // 0.11 s would take seven.
        for (float t = 0; t < s; t += 1.0f / 60.0f) runtime.step(1.0f / 60.0f);
    }
    // The hand is taken 0.6 m down the arm from its pivot and the foot 0.9 m down the leg, then
    // carried into world space, so turns of the parents count too.
    Vector3 hand(size_t arm) const { return parts.arms[arm]->transform().transformPoint({0, -0.6f, 0}); }
    Vector3 foot(size_t leg) const { return parts.legs[leg]->transform().transformPoint({0, -0.9f, 0}); }

    engine::Runtime runtime;
    // Initialised from runtime, so runtime has to stay declared above it.
    engine::Entity& npc = runtime.createEntity("Poacher 1");
    engine::ClipPlayer* clips = nullptr;
    CharacterDamage* hitPoints = nullptr;
    NpcParts parts;
    NpcPoser* poser = nullptr;
};

TEST_F(NpcPoserTest, TheWalkClipMovesTheFeetToAndFro) {
    const Vector3 standing = foot(0);
    EXPECT_NEAR(standing.y, 0.05f, 0.05f) << "feet on the ground";
    clips->crossFade("walk", 0.1f);
    float ahead = -1, behind = 1;
    // Ninety frames are 1.5 s, longer than the 0.1 s fade and one full 1.1 s pass together, so
    // both ends of the swing are seen.
    for (int frame = 0; frame < 90; ++frame) {
        seconds(1.0f / 60.0f);
        ahead = std::max(ahead, foot(0).z - standing.z);
        behind = std::min(behind, foot(0).z - standing.z);
    }
    EXPECT_GT(ahead, 0.3f) << "the left foot steps out ahead";
    EXPECT_LT(behind, -0.3f) << "and pushes off behind";
}

TEST_F(NpcPoserTest, AShotRaisesTheRifleToTheShoulderAndLowersItAfterAWhile) {
    const Vector3 carried = parts.rifle->transform().position();
    const Vector3 lowHand = hand(1);
    clips->crossFade("shoot");
    seconds(0.3f);
    EXPECT_NEAR(poser->pose().aim, 1, 1e-4);
    EXPECT_GT(parts.rifle->transform().position().y, carried.y + 0.3f) << "up at the shoulder";
    EXPECT_GT(hand(1).y, lowHand.y + 0.3f) << "the right hand comes up with it";
    EXPECT_GT(hand(1).z, 0.5f) << "and points ahead";
    EXPECT_NEAR(parts.rifle->transform().forward().y, 0, 0.01f) << "the barrel level";
    seconds(NpcPoser::kAimHold * 0.5f);
    EXPECT_EQ(poser->pose().aim, 1) << "held up between the shots of a volley";
    // Half the hold has already gone by; another full hold plus the lowering time takes the aim
    // all the way to exactly 0.
    seconds(NpcPoser::kAimHold + NpcPoser::kAimTime);
    EXPECT_EQ(poser->pose().aim, 0);
    EXPECT_NEAR(parts.rifle->transform().position().y, carried.y, 0.01f) << "back at the hip";
}

TEST_F(NpcPoserTest, DeathLaysTheBodyDownWhateverTheClipsDo) {
    clips->crossFade("walk", 0.1f);
    seconds(0.5f);
    EXPECT_FALSE(poser->dead());
    // The hit points are set directly, with no call to the poser, which has to notice the death by
    // itself while stepping.
    hitPoints->hitPoints = 0;
    seconds(1.5f);
    EXPECT_TRUE(poser->dead());
    const Vector3 head = parts.body->transform().transformPoint({0, 0.73f, 0});
    EXPECT_LT(head.y, 0.35f) << "the head on the ground";
    EXPECT_LT(parts.body->transform().position().y, 0.3f);
    for (size_t i = 0; i < 2; ++i) EXPECT_LT(foot(i).y, 0.35f) << "leg " << i << " lies flat";
    // Head and foot are 0.73 m and 0.9 m from their pivots, about 1.6 m apart when the body is
    // straight; one folded at the hip would fall short of 1.4.
    EXPECT_GT((head - foot(0)).magnitude(), 1.4f) << "stretched out, not folded";
    clips->crossFade("shoot");
    seconds(0.3f);
    EXPECT_EQ(poser->pose().aim, 0) << "the dead do not shoot";
}

TEST(NpcModel, RangerAndPoacherLookDifferentAndShareTheirMeshes) {
    engine::Runtime runtime;
    const NpcParts ranger = NpcModel::build(runtime, "Ranger", "ranger");
    const NpcParts poacher = NpcModel::build(runtime, "Poacher 1", "poacher");
    const NpcParts other = NpcModel::build(runtime, "Poacher 2", "poacher");
    const auto mesh = [](const engine::Entity* e) { return e->getComponent<engine::MeshRenderer>()->mesh; };
    for (auto part : {&NpcParts::body, &NpcParts::rifle}) {
        EXPECT_NE(mesh(ranger.*part), mesh(poacher.*part));
        EXPECT_EQ(mesh(poacher.*part), mesh(other.*part)) << "one mesh for every NPC of a look";
    }
    EXPECT_NE(mesh(ranger.legs[0]), mesh(poacher.legs[0])) << "trousers of another colour";
    EXPECT_EQ(mesh(ranger.arms[0]), mesh(ranger.arms[1]));
    EXPECT_TRUE(NpcModel::hasLook("poacher"));
    EXPECT_FALSE(NpcModel::hasLook("Poacher")) << "names compare exactly";

    // The two poachers share meshes, so the parts are compared as entities: find must return those
    // under the root it was given.
    const NpcParts found = NpcModel::find(*other.root);
    EXPECT_EQ(found.rifle, other.rifle);
    EXPECT_EQ(found.arms[1], other.arms[1]);
    EXPECT_NEAR(ranger.body->transform().transformPoint({0, 0.85f, 0}).y, 1.8f, 0.05f)
        << "the hat's crown at the NPC's height";

    // Three NPCs of two looks draw in four batches a look.
    engine::Entity& eye = runtime.createEntity("Camera");
    eye.transform().setPosition({0, 1, -6});
    const auto view = engine::CameraView::of(eye.addComponent<engine::Camera>(), 16.0f / 9.0f);
    engine::RenderQueue queue;
    queue.build(runtime.findObjectsOfType<engine::MeshRenderer>(), view);
    // Both arms share a mesh, and so do both legs, which leaves body, arms, legs and rifle: 4
    // batches for each of 2 looks. Six parts on each of 3 NPCs make the 18 instances.
    EXPECT_EQ(queue.opaque().size(), 8u);
    EXPECT_EQ(queue.instanceCount(), 18u);
}

TEST(NpcModel, ALookOfNoNameIsDrawnAsTheDefaultWithAWarning) {
    engine::Runtime runtime;
    // The capture has to exist before the first build, or the warning would go by unrecorded.
    engine::LogCapture log;
    const NpcParts odd = NpcModel::build(runtime, "Hermit", "hermit");
    const NpcParts ranger = NpcModel::build(runtime, "Ranger", NpcModel::kDefaultLook);
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Warning, "no look \"hermit\""));
    EXPECT_EQ(odd.body->getComponent<engine::MeshRenderer>()->mesh,
              ranger.body->getComponent<engine::MeshRenderer>()->mesh);
}

}  // namespace
