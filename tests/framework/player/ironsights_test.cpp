/*
 * Steps a small scene frame by frame and checks where the sights component puts the gun below the
 * camera parent. The fixture wires a fake player, a mouse look and a gun together, then each test
 * drives one input and reads the gun's local position against its rest place of (0.2, -0.2, 0.4).
 * Offsets are expected to add to that rest place.
 */
#include "framework/player/ironsights.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "framework/player/mouse_look.h"
#include "tests/framework/fake_player.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class IronsightsTest : public ::testing::Test {
protected:
    IronsightsTest() {
        Entity& p = rt.createEntity("FPS Player");
        player = &p.addComponent<FakePlayer>();
        Entity& cameraParent = rt.createEntity("camera parent");
        look = &cameraParent.addComponent<fw::MouseLook>();
        gun = &rt.createEntity("gun", &cameraParent.transform());
        gun->transform().setLocalPosition({0.2f, -0.2f, 0.4f});
        sights = &p.addComponentWith<fw::Ironsights>([&](fw::Ironsights& s) { s.gunObj = gun; });
        rt.step(kFrame);
    }
    // The turn is handed to the mouse look before each step, so the frame that follows sees it;
    // with no turn given the same loop lets the weapon settle.
    void frames(int n, float turn = 0) {
        for (int i = 0; i < n; ++i) {
            look->look({turn, 0});
            rt.step(kFrame);
        }
    }
    Runtime rt;
    FakePlayer* player = nullptr;
    fw::MouseLook* look = nullptr;
    Entity* gun = nullptr;
    fw::Ironsights* sights = nullptr;
};

TEST_F(IronsightsTest, TheWeaponLagsAgainstATurnAndSettlesBack) {
    frames(30, 2);  // turning right at 8 degrees a frame
    EXPECT_LT(sights->sideOffset, -0.01f);
    EXPECT_GE(sights->sideOffset, -sights->maxSideOffset);
    EXPECT_NEAR(gun->transform().localPosition().x, 0.2f + sights->sideOffset, 1e-5f);
    frames(60);
    EXPECT_NEAR(sights->sideOffset, 0, 1e-3f);
    EXPECT_NEAR(gun->transform().localPosition().x, 0.2f, 1e-3f);
}

TEST_F(IronsightsTest, AimingRaisesTheWeaponAndTheLandingDipLowersIt) {
    player->zoomed = true;
    frames(60);
    EXPECT_NEAR(sights->raiseOffset, sights->zoomRaise, 1e-3f);
    // Set by hand in place of a real landing. The raise has settled by now, so one frame is enough
    // to see both offsets summed.
    sights->jumpOffset = -0.03f;
    frames(1);
    EXPECT_NEAR(gun->transform().localPosition().y, -0.2f + sights->raiseOffset - 0.03f, 1e-5f);
}

}  // namespace
