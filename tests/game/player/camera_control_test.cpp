/*
 * Runs the player rig frame by frame and checks where the camera ends up: at the eye in first
 * person, on the orbit in third person, and in between while it switches. Input goes in through
 * the virtual buttons and axes, or a test writes straight into the walker, sights and mouse look
 * that the camera reads. Where those components would overwrite such values, the test disables
 * them first. Several expectations describe a single frame of easing, so they depend on the exact
 * number of frames stepped. Loops return the rig to its starting view before the next case.
 */
#include "game/player/camera_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/clip_player.h"
#include "engine/core/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "framework/camera/gun_sway.h"
#include "framework/camera/visible_body.h"
#include "framework/player/fps_walker.h"
#include "framework/player/ironsights.h"
#include "framework/player/mouse_look.h"
#include "game/player_fixture.h"

namespace {

using engine::Mathf;
using engine::Vector3;

/// The scene's player rig standing on open ground, a little over a second into the level (the
/// first second rolls the view to level faster). The orbit offset is zero so the camera sits on
/// the line through the orbit centre.
class CameraTest : public gametest::PlayerFixture {
  protected:
    void SetUp() override {
        build(0);
        engine::Entity& ground = world.rt.createEntity("Ground");
        // A slab 1 m thick centred at -0.5 has its top at height 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().setSize({80, 1, 80});
        cam = rig.camera->getComponent<CameraControl>();
        cam->offset = {0, 0};
        world.seconds(1.2f);
        walker = rig.player->getComponent<fw::FPSWalker>();
        sights = rig.player->getComponent<fw::Ironsights>();
        look = rig.cameraParent->getComponent<fw::MouseLook>();
    }

    engine::VirtualInput& input() { return world.input->virtualInput(); }
    float now() const { return static_cast<float>(world.rt.time().time); }
    engine::Transform& view() const { return rig.camera->transform(); }

    // The time held decides between a tap, which switches the view, and a hold, which orbits. The
    // extra frame lets the camera see the release.
    void holdToggle(float seconds) {
        input().setButton("Toggle Camera", true);
        world.seconds(seconds);
        input().setButton("Toggle Camera", false);
        world.frames(1);
    }
    // Call it from first person, since a tap in third person leads back out. The 2.5 s let the
    // orbit ease out to its full distance. A failed ASSERT here ends this helper but not the
    // calling test.
    void enterThirdPerson() {
        holdToggle(0.05f);
        world.seconds(2.5f);
        ASSERT_TRUE(cam->thirdPersonActive);
    }
    /// How far the camera sits behind the orbit centre along its own view.
    float behind() const { return Vector3::dot(view().position() - cam->camPos, view().forward() * -1.0f); }
    // Turns the 0 to 360 degree angle into a signed one, so 359 reads as -1.
    float roll() const { return Mathf::deltaAngle(0, view().localEulerAngles().z); }

    /// A wall across the view's back, its near face `distance` beyond the sphere's reach.
    engine::Entity& wallBehind(float distance) {
        engine::Entity& wall = world.rt.createEntity("Wall");
        // The orbit sphere touches the wall when its centre is `distance` behind the orbit centre,
        // so its radius is added to reach the near face. The wall is 0.2 thick, hence the further
        // 0.1 to its middle. It is placed along world -Z, which is behind the view only while the
        // view faces +Z.
        const float face = distance + cam->sphereSizeTpCol;
        wall.transform().setPosition(cam->camPos + Vector3{0, 0, -(face + 0.1f)});
        wall.addComponent<engine::BoxCollider>().setSize({20, 20, 0.2f});
        return wall;
    }

    CameraControl* cam = nullptr;
    fw::FPSWalker* walker = nullptr;
    fw::Ironsights* sights = nullptr;
    fw::MouseLook* look = nullptr;
};

TEST(CameraClampAngle, TakesTheSignedRemainderThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // The order of the two steps shows in 440: the remainder is 80, which is within range, whereas
    // clamping first would give 85. For -400 the remainder keeps its sign, -40, and is then
    // clamped to -25.
    const Case cases[] = {{-400, -25, 85, -25}, {370, -360, 360, 10}, {-370, -360, 360, -10},
                          {720, -25, 85, 0},    {100, -25, 85, 85},   {440, -25, 85, 80},
                          {-10, -25, 85, -10},  {359, -360, 360, 359}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected, 1e-4f);
    }
}

TEST_F(CameraTest, TheEyeFollowsThePlayerAtEyeHeightAndLeansWithIt) {
    const Vector3 eye{0, walker->eyeOffset, 0};
    EXPECT_NEAR(Vector3::distance(view().position(), rig.player->transform().position() + eye), 0, 1e-3f);
    EXPECT_NEAR(Vector3::distance(rig.cameraParent->transform().position(), view().position()), 0, 1e-4f);

    struct Case {
        const char* name;
        bool movedByScript;
        float minLagAfterOneFrame, maxLagAfterOneFrame;
    };
    // The player jumps 3 m sideways. An eased camera has covered part of that after one frame, so
    // it lags by 0.5 to 2.9 m, while a scripted move takes the camera along at once.
    const Case cases[] = {{"eased", false, 0.5f, 2.9f}, {"scripted move", true, 0, 1e-3f}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 3;
        walker->teleport({x, rig.player->transform().position().y, 0}, 0);
        // Stamped with the current time after the teleport, so the next frame counts as part of a
        // scripted move.
        if (c.movedByScript) cam->movingTime = now();
        world.frames(1);
        const float lag = x - view().position().x;
        EXPECT_GE(lag, c.minLagAfterOneFrame);
        EXPECT_LE(lag, c.maxLagAfterOneFrame);
        world.seconds(1);
        EXPECT_NEAR(view().position().x, x, 1e-2f);
    }

    input().setButton("Lean Right", true);
    world.seconds(1.5f);
    ASSERT_GT(walker->leanPos, 0.3f);
    // The body still faces +Z, so its right is world +X and the lean adds directly to x.
    EXPECT_NEAR(view().position().x, x + walker->leanPos, 1e-2f) << "the eye leans along the body's right";
    EXPECT_LT(roll(), -0.5f) << "and the view rolls into the lean";
    input().setButton("Lean Right", false);
}

TEST_F(CameraTest, EachRollTermTurnsTheViewByItsShareOfOneFrame) {
    // The walker and sights rest so the values set here are the ones the camera reads.
    walker->setEnabled(false);
    sights->setEnabled(false);
    auto& clips = *rig.camera->getComponent<engine::ClipPlayer>();
    // The clip just has to be playing: the same CameraRollAmt gives 1.25 degrees with it and
    // nothing without it.
    clips.addClip(std::make_shared<engine::AnimationClip>(engine::AnimationClip{"sway", 10}));
    struct Case {
        // Fields a case leaves out stay zero or false, so a row names just the terms at work.
        const char* name;
        float lean = 0, strafe = 0, side = 0, clipRoll = 0;
        bool sprint = false, underwater = false, clipPlaying = false, bulletTime = false;
        float expected = 0;  // degrees of roll after one frame from level
    };
    const Case cases[] = {
        {.name = "lean", .lean = 1, .expected = -0.2f},
        {.name = "walking strafe", .strafe = 1, .expected = -0.1f},
        {.name = "sprinting strafe", .strafe = 1, .sprint = true, .expected = -2.5f / 15},
        {.name = "look roll", .side = 0.03f, .expected = 0.2f},
        {.name = "no look roll while sprinting", .side = 0.03f, .sprint = true, .expected = 0},
        {.name = "under water", .strafe = 1, .side = 0.03f, .underwater = true, .expected = 0.15f},
        {.name = "clip roll", .clipRoll = 1, .clipPlaying = true, .expected = 1.25f},
        {.name = "clip roll without a clip", .clipRoll = 1, .expected = 0},
        {.name = "bullet time", .side = 0.03f, .bulletTime = true, .expected = 0.025f},
        {.name = "bullet time sprinting",
         .side = 0.03f,
         .sprint = true,
         .bulletTime = true,
         .expected = 0.05f},
    };
    p->bulletTimeSpeed = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->bulletTimeActive = c.bulletTime;
        // Gives the time scale a second to reach its new value, since the roll of a frame depends
        // on it. The inputs are set after this wait so that they act for one frame.
        world.seconds(1);
        ASSERT_FLOAT_EQ(world.rt.time().timeScale, c.bulletTime ? 0.5f : 1.0f);
        walker->leanAmt = c.lean;
        walker->inputX = c.strafe;
        walker->sprintActive = c.sprint;
        sights->sideOffset = c.side;
        cam->viewUnderwater = c.underwater;
        cam->CameraRollAmt = c.clipRoll;
        if (c.clipPlaying) clips.play("sway");
        // Starting from level makes the roll after the frame equal to what that frame added, with
        // nothing left from the wait or the case before.
        view().setLocalRotation(engine::Quaternion::identity());
        world.frames(1);
        EXPECT_NEAR(roll(), c.expected, 1e-3f);
        clips.stop();
    }
}

TEST_F(CameraTest, TheRollReturnsToLevelFastOnlyInTheLevelsFirstSecond) {
    struct Case {
        float sinceLoad, rollAfterOneFrame;
    };
    // Rate 32 for the first second, then the sights' 4: 10 degrees times 1 - rate/60.
    const Case cases[] = {{0.5f, 10 * (1 - 32.0f / 60)}, {2, 10 * (1 - 4.0f / 60)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sinceLoad);
        // Moves the level's load time back instead of waiting, which puts the camera at a chosen
        // age on either side of the one-second limit.
        const float start = static_cast<float>(world.rt.time().time) - c.sinceLoad;
        world.rt.time().sceneLoadTime = start;
        view().setLocalRotation(engine::Quaternion::euler(0, 0, 10));
        world.frames(1);
        EXPECT_NEAR(roll(), c.rollAfterOneFrame, 0.05f);
    }
}

TEST_F(CameraTest, TheToggleSwitchesOnATapAndOrbitsWhileHeld) {
    struct Case {
        const char* name;
        bool fromThirdPerson;
        bool allowed;
        float hold;
        bool thirdPersonAfterFirstFrame, rotatingWhileHeld, thirdPersonAfter;
    };
    // From first person the press itself switches the view, so third person is on after one frame.
    // From third person a tap leaves again, but not before the release. A hold of 0.5 s orbits and
    // ends in third person from either side.
    const Case cases[] = {
        {"tap in first person", false, true, 0.1f, true, false, true},
        {"hold in first person", false, true, 0.5f, true, true, true},
        {"tap in third person", true, true, 0.1f, true, false, false},
        {"hold in third person", true, true, 0.5f, true, true, true},
        {"not allowed", false, false, 0.1f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(cam->thirdPersonActive);
        cam->allowThirdPerson = c.allowed;
        if (c.fromThirdPerson) enterThirdPerson();
        input().setButton("Toggle Camera", true);
        world.frames(1);
        EXPECT_EQ(cam->thirdPersonActive, c.thirdPersonAfterFirstFrame);
        world.seconds(c.hold);
        EXPECT_EQ(cam->rotating, c.rotatingWhileHeld);
        input().setButton("Toggle Camera", false);
        world.seconds(1.5f);
        EXPECT_FALSE(cam->rotating);
        EXPECT_EQ(cam->thirdPersonActive, c.thirdPersonAfter);
        // Allowed again before the tap below, which brings a case that ended in third person back
        // to the first person the next one asserts.
        cam->allowThirdPerson = true;
        if (cam->thirdPersonActive) holdToggle(0.05f);
        world.seconds(1.5f);
    }
}

TEST_F(CameraTest, EnteringThirdPersonStartsCloseAndEasesOutToHalfTheMaximum) {
    // Keeps the walker from overwriting the sprint flag set by hand below.
    walker->setEnabled(false);
    struct Case {
        bool sprinting;
        float start;  // the eased distance the first third-person frame starts from
    };
    const Case cases[] = {{false, 0.45f}, {true, -0.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprinting);
        walker->sprintActive = c.sprinting;
        input().setButton("Toggle Camera", true);
        world.frames(1);
        input().setButton("Toggle Camera", false);
        // The first frame eases once from the start: 9 x 1/60 of the way toward 5.
        EXPECT_NEAR(behind(), c.start + (5 - c.start) * 0.15f, 1e-3f);
        EXPECT_FLOAT_EQ(cam->zoomDistance, 5);
        EXPECT_FALSE(rig.weaponObj->getComponent<fw::GunSway>()->enabled());
        world.seconds(2);
        EXPECT_NEAR(behind(), 5, 1e-2f);
        holdToggle(0.05f);
        world.seconds(1.5f);
        ASSERT_FALSE(cam->thirdPersonActive);
    }
}

TEST_F(CameraTest, TheScrollWheelZoomsWithinItsRange) {
    enterThirdPerson();
    struct Case {
        float scroll, zoom;
    };
    // A scroll of 1 is worth 5 m inwards: from 5, 0.2 leads to 4 and -0.4 to 7. A full 1 would
    // reach 0 and stops at the minimum of 1.45, and a full -1 just reaches 10.
    const Case cases[] = {{1, 1.45f}, {-1, 10}, {0.2f, 4}, {-0.4f, 7}, {-0.1f, 5.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        cam->zoomDistance = 5;
        input().setAxis("Mouse Scroll Wheel", c.scroll);
        world.frames(1);
        // The axis is up for a single frame, and the frame after it would show a scroll that was
        // counted twice.
        input().setAxis("Mouse Scroll Wheel", 0);
        world.frames(1);
        EXPECT_NEAR(cam->zoomDistance, c.zoom, 1e-4f);
    }
}

TEST_F(CameraTest, AWallBehindPullsTheOrbitInAtOnceAndLetsItOutSlowly) {
    enterThirdPerson();
    struct Case {
        float wall;  // metres behind the orbit centre the sphere meets it; 0 = no wall
        float firstFrame, settled;
    };
    // The camera settles 0.5 m in front of where the sphere would touch, and currentDistance is
    // the offset from the 5 m zoom: a wall at 2 m gives 2 - 0.5 - 5 = -3.5. The first frame stops
    // 0.5 short of that, at -3. At 6 m the wall is beyond the orbit and changes nothing.
    const Case cases[] = {{0, 0, 0}, {2, -3.0f, -3.5f}, {4, -1.0f, -1.5f}, {6, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        ASSERT_NEAR(behind(), 5, 1e-2f);
        engine::Entity* wall = c.wall > 0 ? &wallBehind(c.wall) : nullptr;
        world.frames(1);
        EXPECT_NEAR(cam->currentDistance, c.firstFrame, 1e-3f) << "within 0.5 of the goal in one frame";
        world.seconds(1.5f);
        EXPECT_NEAR(cam->currentDistance, c.settled, 1e-3f);
        EXPECT_NEAR(behind(), 5 + c.settled, 1e-2f);
        if (!wall) continue;
        world.rt.destroy(*wall);
        world.frames(2);
        // After the wall at 2 m this means the offset is still below -1.75 two frames after the
        // wall is gone, in contrast to the single frame it took to pull in.
        EXPECT_LT(cam->currentDistance, c.settled * 0.5f) << "out again only slowly";
        world.seconds(2);
        EXPECT_NEAR(cam->currentDistance, 0, 1e-2f);
    }
}

TEST_F(CameraTest, IdleTheViewOrbitsAloneActingTheBodyTurnsWithIt) {
    enterThirdPerson();
    // Written straight into the mouse look, as if the player had turned the view a quarter turn to
    // the right.
    look->yaw = 90;
    world.seconds(1);
    EXPECT_NEAR(view().eulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(Mathf::deltaAngle(0, rig.player->transform().eulerAngles().y), 0, 0.5f)
        << "the body keeps facing";
    // At yaw 90 the view looks along +X, so 5 m behind it is 5 less in x.
    EXPECT_NEAR(view().position().x, cam->camPos.x - 5, 1e-2f) << "the camera behind the view";
    EXPECT_TRUE(look->idleOrbit);

    input().setAxis("Vertical", 1);
    world.seconds(0.5f);
    EXPECT_NEAR(rig.player->transform().eulerAngles().y, 90, 0.5f) << "walking turns the body to the view";
    EXPECT_NEAR(rig.cameraParent->transform().eulerAngles().y, 90, 0.5f);
    EXPECT_FALSE(look->idleOrbit);
    EXPECT_GT(rig.player->getComponentInChildren<fw::VisibleBody>()->camModeSwitchedTime, 0);
    input().setAxis("Vertical", 0);
}

TEST_F(CameraTest, TheWayBackRestoresTheFirstPersonView) {
    enterThirdPerson();
    look->yaw = 40;
    look->pitch = 10;
    world.seconds(1);
    holdToggle(0.05f);
    // Leaving takes time: just after the release the camera is still closing in on the switching
    // distance, and the zoom drops to 0 when first person is back.
    EXPECT_FLOAT_EQ(cam->zoomDistance, cam->tpModeSwitchZoomDist) << "on the way back";
    world.seconds(1);
    ASSERT_FALSE(cam->thirdPersonActive);
    EXPECT_FLOAT_EQ(cam->zoomDistance, 0);
    EXPECT_FLOAT_EQ(cam->currentDistance, 0);
    EXPECT_TRUE(look->enabled());
    EXPECT_FALSE(look->thirdPerson);
    // The angles chosen in third person have to survive the switch, or the view would jump as
    // first person returns.
    EXPECT_NEAR(look->yaw, 40, 1e-3f);
    EXPECT_NEAR(look->pitch, 10, 1e-3f);
    auto& sway = *rig.weaponObj->getComponent<fw::GunSway>();
    EXPECT_TRUE(sway.enabled());
    auto& body = *rig.player->getComponentInChildren<fw::VisibleBody>();
    // In first person the body the player sees is shown, while the other one stays as a caster of
    // shadows without being drawn.
    EXPECT_TRUE(body.fpBodyRenderer->activeSelf());
    EXPECT_EQ(body.shadowBodyCasting, fw::ShadowCasting::shadowsOnly);
    EXPECT_NEAR(Vector3::distance(view().position(),
                                  rig.player->transform().position() + Vector3{0, walker->eyeOffset, 0}),
                0, 1e-2f);
    EXPECT_NEAR(rig.cameraParent->transform().eulerAngles().y, 40, 0.5f);
}

TEST_F(CameraTest, ALandingDipsTheWeaponAndAScriptedMoveHidesIt) {
    struct Case {
        const char* name;
        float frame;
        bool zoomed, movedAtLanding;
        float deepest;  // jump offset at the bottom of the dip: 20 per second for the frames up to 0.175 s
    };
    // At 1/60 s ten frames fit into 0.175 s and the eleventh would not; at 1/20 s three fit. That
    // makes the hip dip 20 x 10/60 / 96, about 0.035, and the slow one 0.031. Aiming divides by
    // 192 and so halves the dip.
    const Case cases[] = {{"hip", 1.0f / 60, false, false, -20 * 10.0f / 60 / 96},
                          {"aiming", 1.0f / 60, true, false, -20 * 10.0f / 60 / 192},
                          {"slow frames", 1.0f / 20, false, false, -20 * 3.0f / 20 / 96},
                          {"moved by script", 1.0f / 60, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->zoomed = c.zoomed;
        input().setButton("Jump", true);
        world.rt.step(c.frame);
        input().setButton("Jump", false);
        ASSERT_TRUE(walker->jumping);
        float deepest = 0, landedAt = -1;
        // The frame limit ends the loop even if the player never lands; the ASSERT on landedAt
        // then reports it.
        for (int frame = 0; frame < 200; ++frame) {
            world.rt.step(c.frame);
            if (landedAt < 0 && !walker->jumping) {
                landedAt = now();
                // Stamped in the very frame the landing is noticed, so the dip is suppressed from
                // its first step and the deepest value stays 0.
                if (c.movedAtLanding) cam->movingTime = now();
            }
            EXPECT_LE(sights->jumpOffset, 0) << "the weapon never rises above rest";
            deepest = std::min(deepest, sights->jumpOffset);
            // Half a second after landing is past the whole 0.35 s dip, so both its lowest point
            // and its return have been seen.
            if (landedAt >= 0 && now() > landedAt + 0.5f) break;
        }
        ASSERT_GE(landedAt, 0);
        EXPECT_NEAR(deepest, c.deepest, 1e-5f);
        EXPECT_FLOAT_EQ(sights->jumpOffset, 0) << "back up within the dip's 0.35 s";
        world.seconds(1);
    }
}

TEST_F(CameraTest, APausedFrameHoldsTheViewButStillSetsTheWeaponsDip) {
    input().setButton("Jump", true);
    world.frames(1);
    input().setButton("Jump", false);
    for (int frame = 0; frame < 120 && walker->jumping; ++frame) world.frames(1);
    ASSERT_FALSE(walker->jumping);
    // At 0.1 s after landing the weapon is still on its way down, which freezes a dip that is
    // clearly not zero.
    world.seconds(0.1f);
    const float dipped = sights->jumpOffset;
    ASSERT_LT(dipped, -0.01f);

    world.rt.setTimeScale(0);
    const Vector3 where = view().position();
    const engine::Quaternion facing = view().rotation();
    // The teleport and the toggle press are both changes the camera would follow if time ran.
    // Paused, position and rotation must stay exactly equal.
    walker->teleport({4, rig.player->transform().position().y, 4}, 0);
    input().setButton("Toggle Camera", true);
    // A value the dip can never have, so reading the old dip afterwards proves it was written
    // again during the pause.
    sights->jumpOffset = 1;
    world.frames(10);
    input().setButton("Toggle Camera", false);
    EXPECT_FALSE(cam->thirdPersonActive);
    EXPECT_EQ(view().position(), where);
    EXPECT_EQ(view().rotation(), facing);
    EXPECT_FLOAT_EQ(sights->jumpOffset, dipped) << "rewritten from the held dip";
    p->zoomed = true;
    world.frames(1);
    // Aiming divides the same held dip by 192 instead of 96, even though no time has passed.
    EXPECT_FLOAT_EQ(sights->jumpOffset, dipped / 2);

    p->zoomed = false;
    world.rt.setTimeScale(1);
    world.seconds(1);
    EXPECT_NEAR(view().position().x, 4, 1e-2f) << "and it follows again once time runs";
}

}  // namespace
