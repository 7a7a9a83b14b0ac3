/*
 * Drives the mouse look through the virtual input layer and checks the angles it keeps and the
 * direction the camera parent ends up facing. Each test sets the fields of the component, drags
 * the axes for a number of frames, then compares. Angles are in degrees, and a turn is the axis
 * value times the sensitivity for every frame, so no frame time enters the expected numbers.
 */
#include "framework/player/mouse_look.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

void expectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class MouseLookTest : public ::testing::Test {
protected:
    MouseLookTest() {
        input = &rt.addSystem(std::make_unique<InputSystem>()).virtualInput();
        parent = &rt.createEntity("camera parent");
        look = &parent->addComponent<fw::MouseLook>();
        rt.step(kFrame);
    }
    // Holds the look axes of the input layer for a number of frames.
    void drag(Vector2 axes, int frames) {
        // The axes stay set for the whole loop and are cleared after the last step, so a later
        // drag starts from rest. The clearing itself runs no frame.
        input->setAxis("Mouse X", axes.x);
        input->setAxis("Mouse Y", axes.y);
        for (int i = 0; i < frames; ++i) rt.step(kFrame);
        input->setAxis("Mouse X", 0);
        input->setAxis("Mouse Y", 0);
    }
    Runtime rt;
    VirtualInput* input = nullptr;
    Entity* parent = nullptr;
    fw::MouseLook* look = nullptr;
};

struct TurnCase {
    float sensitivity;
    Vector2 axes;
    int frames;
    float yaw, pitch;
};

TEST_F(MouseLookTest, TurnsByTheSensitivity) {
    // Yaw and pitch are sensitivity times axis times frames: 4 * -0.5 * 10 gives -20. The sixth
    // case would reach 10 * 1 * 20 = 200 and is held at 85.
    const TurnCase cases[] = {
        {4, {1, 0}, 10, 40, 0}, {1, {1, 0}, 10, 10, 0},   {4, {-0.5f, 0}, 10, -20, 0},
        {4, {0, 1}, 5, 0, 20},  {2, {0, -1}, 10, 0, -20}, {10, {0, 1}, 20, 0, 85},  // pitch stops at 85
        {4, {1, 1}, 5, 20, 20},
    };
    for (const TurnCase& c : cases) {
        // The cases share one component, so the angles of the previous case must be cleared first.
        look->yaw = look->pitch = 0;
        look->sensitivity = c.sensitivity;
        drag(c.axes, c.frames);
        EXPECT_NEAR(look->yaw, c.yaw, 1e-3f) << "sensitivity " << c.sensitivity;
        EXPECT_NEAR(look->pitch, c.pitch, 1e-3f) << "sensitivity " << c.sensitivity;
    }
}

TEST_F(MouseLookTest, TurnsTheCameraParentFromYawAndPitch) {
    look->sensitivity = 9;
    drag({1, 0}, 10);  // 90 degrees right
    expectNear(parent->transform().forward(), {1, 0, 0}, "after turning right");
    // Holds the turn of the last frame alone, 9 * 1, not the 90 degrees summed over the drag.
    EXPECT_FLOAT_EQ(look->horizontalDelta, 9);
    drag({0, 1}, 5);  // 45 up
    expectNear(parent->transform().forward(), Vector3{1, 1, 0}.normalized(), "after looking up");
}

TEST_F(MouseLookTest, RecoilLiftsTheViewAndRecovers) {
    look->recoilY = 5;
    drag({0, 0}, 1);
    // Negated, so a view above the horizon gives a negative number.
    float lifted = -parent->transform().forward().y;
    EXPECT_LT(lifted, 0);  // looking above the horizon
    drag({0, 0}, 60);
    EXPECT_NEAR(look->recoilY, 0, 0.01f);
    // Recoil tilts the view without being written into the pitch, so nothing is left behind once
    // it fades.
    EXPECT_NEAR(look->pitch, 0, 1e-5f);
}

TEST_F(MouseLookTest, WhileTheCameraOrbitsTheAnglesFollowButTheParentIsLeftToIt) {
    look->thirdPerson = true;
    look->sensitivity = 9;
    drag({1, 0}, 10);
    EXPECT_NEAR(look->yaw, 90, 1e-3f);
    expectNear(parent->transform().forward(), {0, 0, 1}, "orbiting");
}

TEST_F(MouseLookTest, IgnoresADragRightAfterThePlayerWasPlaced) {
    look->playerMovedTime = static_cast<float>(rt.time().time);
    // Three frames are 0.05 s and still fall in the ignored time; the ten after them reach about
    // 0.22 s, when turning has begun again.
    drag({1, 0}, 3);
    EXPECT_FLOAT_EQ(look->yaw, 0);
    drag({1, 0}, 10);
    EXPECT_GT(look->yaw, 0);
}

TEST_F(MouseLookTest, DeadZoneAimingMovesTheAimBeforeTheView) {
    look->dzAiming = true;
    look->deadZone = 4;
    look->sensitivity = 1;
    drag({1, 0}, 3);
    EXPECT_FLOAT_EQ(look->yaw, 0);
    EXPECT_FLOAT_EQ(look->dzOffset.x, 3);
    drag({1, 0}, 3);  // one degree to the edge, two past it
    EXPECT_FLOAT_EQ(look->dzOffset.x, 4);
    EXPECT_FLOAT_EQ(look->yaw, 2);
    // From the edge at 4, two degrees back leave the aim at 2, and the yaw keeps the 2 it had
    // gained.
    drag({-1, 0}, 2);  // back inside the window: the view stays
    EXPECT_FLOAT_EQ(look->yaw, 2);
    EXPECT_FLOAT_EQ(look->dzOffset.x, 2);
}

}  // namespace
