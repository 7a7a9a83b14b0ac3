/*
 * Builds a physics scene for tests that walk a player about, and gives them helpers to steer it
 * and measure the result. Input goes in through the virtual controls, frames are stepped at a
 * fixed 60 a second, and positions are read back from the player's transform. The constructor
 * already runs half a second, so a test begins with time passed and the player settled.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "framework/player/fps_walker.h"
#include "framework/player/mouse_look.h"
#include "tests/framework/fake_player.h"

namespace walker_fixture {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr int kPlayerLayer = 11;
constexpr int kBrushLayer = 12;

// A flat field with the player standing on it, the camera parent turning the view, and the
// input layer's named controls.
class WalkerTest : public ::testing::Test {
protected:
    WalkerTest() {
        world = &rt.addSystem(std::make_unique<PhysicsWorld>());
        input = &rt.addSystem(std::make_unique<InputSystem>()).virtualInput();
        // The buttons are defined by name before the walker is added and before the first frame
        // runs.
        for (const char* name : {"Sprint", "Crouch", "Prone", "Lean Left", "Lean Right"})
            input->defineButton({name});
        // Centred half a metre down and one metre thick, which puts the walking surface at y = 0.
        addBox("ground", {0, -0.5f, 0}, {400, 1, 400});
        Entity& cameraParent = rt.createEntity("camera parent");
        look = &cameraParent.addComponent<fw::MouseLook>();
        playerObj = &rt.createEntity("FPS Player");
        playerObj->setLayer(kPlayerLayer);
        playerObj->transform().setPosition({0, 1, 0});
        playerObj->addComponent<CharacterMover>();
        player = &playerObj->addComponent<FakePlayer>();
        walker = &playerObj->addComponent<fw::FPSWalker>();
        run(0.5f);
    }

    // The size is set in the setup callback rather than on a finished component. The position is
    // the centre of the box, not its base.
    Entity& addBox(const char* name, Vector3 at, Vector3 size, int layer = 0) {
        Entity& e = rt.createEntity(name);
        e.setLayer(layer);
        e.transform().setPosition(at);
        e.addComponentWith<BoxCollider>([&](BoxCollider& b) { b.setSize(size); });
        return e;
    }
    void run(float seconds) {
        // Half a frame is added so that rounding in the summed time cannot cause an extra step:
        // 0.5 s gives 30 steps, as 29/60 + 1/120 is below 0.5 and 30/60 + 1/120 is above it.
        for (float t = 0; t + kFrame / 2 < seconds; t += kFrame) rt.step(kFrame);
    }
    // Holds the move axes and the sprint button (pressed and released by the input layer).
    void hold(float x, float y, bool sprint = false) {
        // The values last until the next call, and leaving out the sprint argument releases the
        // button.
        input->setAxis("Horizontal", x);
        input->setAxis("Vertical", y);
        input->setButton("Sprint", sprint);
    }
    void press(const char* button) {
        input->setButton(button, true);
        rt.step(kFrame);
        // Released after the step, so the next frame is the first to find the button up.
        input->setButton(button, false);
    }
    Vector3 position() const { return playerObj->transform().position(); }
    // Measures the straight line between start and end with height left out, so a curved or
    // reversed walk reads slower than it was. The seconds must not be zero.
    float groundSpeedOver(float seconds) {
        Vector3 from = position();
        run(seconds);
        Vector3 d = position() - from;
        return Vector3{d.x, 0, d.z}.magnitude() / seconds;
    }

    Runtime rt;
    PhysicsWorld* world = nullptr;
    VirtualInput* input = nullptr;
    fw::MouseLook* look = nullptr;
    Entity* playerObj = nullptr;
    FakePlayer* player = nullptr;
    fw::FPSWalker* walker = nullptr;
};

}  // namespace walker_fixture
