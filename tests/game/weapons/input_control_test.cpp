/*
 * Feeds buttons and axes to InputControl through virtual devices and checks the fields it writes
 * after each runtime step. A test sets the device state, steps one frame and reads the flags,
 * since nothing reaches them between steps. The later tests also write fireHold by hand, in the
 * place of an aim ray or the grenade button, to see whether the next step overwrites it or leaves
 * it. Table cases get a rig of their own, so no held button carries over from one to the next.
 */
#include "game/weapons/input_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "framework/recording_player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The members are built in the order they are declared: the runtime first, because the system and
// the entity come from it, and the player before the InputControl whose setup takes its address.
struct InputRig {
    engine::Runtime rt;
    engine::InputSystem& system = rt.addSystem(std::make_unique<engine::InputSystem>());
    engine::Entity& playerObj = rt.createEntity("FPS Player");
    fwtest::RecordingPlayer& player = playerObj.addComponent<fwtest::RecordingPlayer>();
    // Fire by hand: the fire input holds fire.
    InputControl& input = playerObj.addComponentWith<InputControl>([&](InputControl& c) {
        c.FPSPlayerComponent = &player;
        c.AutomaticFiring = false;
    });

    engine::VirtualInput& devices() { return system.virtualInput(); }
};

struct ButtonCase {
    const char* button;
    // A pointer to member lets one loop check a different flag for each button.
    bool InputControl::*flag;
    // True for flags set only on the frame the button goes down, false for those that stay set
    // while it is held.
    bool onlyTheFirstFrame;
};

}  // namespace

TEST(InputControl, NamedButtonsSetTheirFlagsHeldOrForOneFrame) {
    const ButtonCase cases[] = {
        {"Fire", &InputControl::fireHold, false},
        {"Fire2", &InputControl::zoomHold, false},
        {"Use", &InputControl::useHold, false},
        {"Grenade", &InputControl::grenadeHold, false},
        {"Toggle Camera", &InputControl::toggleCameraHold, false},
        {"Toggle Camera", &InputControl::toggleCameraDown, true},
        {"Menu", &InputControl::menuPress, true},
        {"Pause", &InputControl::pausePress, true},
        {"Bullet Time", &InputControl::bulletTimePress, true},
        {"Reload", &InputControl::reloadPress, true},
    };
    for (const ButtonCase& c : cases) {
        InputRig rig;
        // A step with the button up shows the flag clear, so the press below is what sets it.
        rig.rt.step(kFrame);
        EXPECT_FALSE(rig.input.*c.flag) << c.button;
        rig.devices().setButton(c.button, true);
        rig.rt.step(kFrame);
        EXPECT_TRUE(rig.input.*c.flag) << c.button;
        rig.rt.step(kFrame);
        // A held flag must still be true here, a one-frame flag must have dropped although the
        // button is still down.
        EXPECT_EQ(rig.input.*c.flag, !c.onlyTheFirstFrame) << c.button << " held a second frame";
        rig.devices().setButton(c.button, false);
        rig.rt.step(kFrame);
        EXPECT_FALSE(rig.input.*c.flag) << c.button << " released";
    }
}

TEST(InputControl, MovementAxesAndTheTriggerAxis) {
    InputRig rig;
    rig.devices().setAxis("Horizontal", -0.5f);
    rig.devices().setAxis("Vertical", 1.0f);
    // The trigger counts as fire only past a threshold: 0.05 is below it and 0.6 further down is
    // above it.
    rig.devices().setAxis("Xbox R Trigger", 0.05f);
    rig.rt.step(kFrame);
    EXPECT_FLOAT_EQ(rig.input.moveX, -0.5f);
    EXPECT_FLOAT_EQ(rig.input.moveY, 1.0f);
    EXPECT_FALSE(rig.input.fireHold) << "a trigger resting near zero is no pull";
    rig.devices().setAxis("Xbox R Trigger", 0.6f);
    rig.rt.step(kFrame);
    EXPECT_TRUE(rig.input.fireHold);
}

TEST(InputControl, ARestartingOrMissingPlayerReadsNothing) {
    for (bool missing : {false, true}) {
        InputRig rig;
        rig.devices().setButton("Fire", true);
        rig.devices().setAxis("Vertical", 1.0f);
        // This step lets both inputs through, so the zeros after the next one are a reset and not
        // values that were never read.
        rig.rt.step(kFrame);
        ASSERT_TRUE(rig.input.fireHold);
        if (missing) {
            rig.input.FPSPlayerComponent = nullptr;
        } else {
            rig.player.restarting = true;
        }
        // The button and the axis are still set on the devices; only the state of the player has
        // changed.
        rig.rt.step(kFrame);
        EXPECT_FALSE(rig.input.fireHold) << missing;
        EXPECT_FLOAT_EQ(rig.input.moveY, 0.0f) << missing;
    }
}

TEST(InputControl, WhoOwnsFireByModeAndWeapon) {
    // The first three kinds index the names array below, so their order must match it. NotReported
    // has no name and must stay last.
    enum class Kind { Gun, Bow, Grenade, NotReported };
    struct Case {
        bool automatic;
        Kind weapon;
        bool pressed;
        bool before;  // fireHold as the ray or the grenade button left it
        bool after;
    };
    const Case cases[] = {
        {true, Kind::Gun, true, false, false},       // the press is ignored: the ray fires
        {true, Kind::Gun, false, true, true},        // the ray holds fire
        {true, Kind::NotReported, true, false, false},
        {true, Kind::Bow, true, false, true},        // the bow is always fired by hand
        {true, Kind::Bow, false, true, false},
        {true, Kind::Grenade, true, false, false},   // only the grenade button throws
        {true, Kind::Grenade, false, true, true},
        {false, Kind::Gun, true, false, true},
        {false, Kind::Gun, false, true, false},
        {false, Kind::Grenade, true, false, false},
        {false, Kind::Grenade, false, true, true},
    };
    const char* names[] = {"Pickup_M4", "Pickup_Bow", "Pickup_Grenade"};
    for (const Case& c : cases) {
        InputRig rig;
        rig.input.AutomaticFiring = c.automatic;
        // NotReported leaves CurrentWeapon unset, and its value 3 must never index the three
        // names.
        if (c.weapon != Kind::NotReported) rig.input.CurrentWeapon = &rig.rt.createEntity(names[static_cast<int>(c.weapon)]);
        rig.devices().setButton("Fire", c.pressed);
        // The first step makes the button an already held one. fireHold is then overwritten, and
        // the second step shows who owns it: for a bow held with before false, the button sets it
        // to true again, while for a grenade the written value stays.
        rig.rt.step(kFrame);
        rig.input.fireHold = c.before;
        rig.rt.step(kFrame);
        EXPECT_EQ(rig.input.fireHold, c.after)
            << "automatic " << c.automatic << " weapon " << static_cast<int>(c.weapon) << " pressed " << c.pressed;
    }
}

TEST(InputControl, ARestartingPlayerLeavesARayFiredWeaponFiring) {
    for (bool automatic : {true, false}) {
        InputRig rig;
        rig.input.AutomaticFiring = automatic;
        rig.player.restarting = true;
        rig.input.fireHold = true;
        rig.rt.step(kFrame);
        // The expected value is the mode itself: with automatic firing the hold stays, by hand the
        // restart clears it.
        EXPECT_EQ(rig.input.fireHold, automatic) << automatic;
        // In the automatic case fireHold is still true at this point, so it is the bow that makes
        // the next step clear it.
        rig.input.CurrentWeapon = &rig.rt.createEntity("Pickup_Bow");
        rig.rt.step(kFrame);
        EXPECT_FALSE(rig.input.fireHold) << "the bow is put down " << automatic;
    }
}
