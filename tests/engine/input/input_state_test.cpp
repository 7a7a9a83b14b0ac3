#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
  protected:
    InputTest() : input(rt.addSystem(std::make_unique<InputSystem>())), devices(input.devices()) {}
    Runtime rt;
    InputSystem& input;
    InputState& devices;
};

// What each frame shows after the feeds made before it.
struct Frame {
    std::vector<bool> feeds;  // true = press, false = release, in order
    bool held, down, up;
};

struct EdgeCase {
    const char* name;
    std::vector<Frame> frames;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyEdgeTest : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

}  // namespace

TEST_P(KeyEdgeTest, EdgesLastExactlyOneFrame) {
    int n = 0;
    for (const Frame& f : GetParam().frames) {
        for (bool press : f.feeds) press ? devices.pressKey(Key::Escape) : devices.releaseKey(Key::Escape);
        rt.step(kFrame);
        ++n;
        EXPECT_EQ(devices.getKey(Key::Escape), f.held) << "frame " << n;
        EXPECT_EQ(devices.getKeyDown(Key::Escape), f.down) << "frame " << n;
        EXPECT_EQ(devices.getKeyUp(Key::Escape), f.up) << "frame " << n;
        EXPECT_EQ(devices.backKeyDown(), f.down) << "Escape is the back key";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyEdgeTest,
    ::testing::Values(
        EdgeCase{"PressHoldRelease",
                 {{{true}, true, true, false},
                  {{}, true, false, false},
                  {{false}, false, false, true},
                  {{}, false, false, false}}},
        EdgeCase{"TapBetweenFrames", {{{true, false}, false, true, true}, {{}, false, false, false}}},
        EdgeCase{"KeyRepeatIsNoNewPress", {{{true}, true, true, false}, {{true, true}, true, false, false}}},
        EdgeCase{"StrayReleaseIsIgnored", {{{false}, false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, MouseMovementAndScrollCountPerFrame) {
    devices.moveMouse({100, 100}, {4, 0});
    devices.moveMouse({103, 98}, {3, -2});
    devices.scrollMouse(1);
    rt.step(kFrame);
    EXPECT_EQ(devices.mousePosition(), (Vector2{103, 98}));
    EXPECT_EQ(devices.mouseDelta(), (Vector2{7, -2}));
    EXPECT_EQ(devices.scrollDelta(), 1.0f);
    rt.step(kFrame);
    EXPECT_EQ(devices.mouseDelta(), (Vector2{0, 0}));
    EXPECT_EQ(devices.scrollDelta(), 0.0f);
    EXPECT_EQ(devices.mousePosition(), (Vector2{103, 98}));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveAfterEnding) {
    devices.feedTouch(7, {10, 10}, TouchPhase::Began);
    rt.step(kFrame);
    ASSERT_EQ(devices.touches().size(), 1u);
    EXPECT_EQ(devices.touches()[0].phase, TouchPhase::Began);
    rt.step(kFrame);
    EXPECT_EQ(devices.touches()[0].phase, TouchPhase::Stationary);
    devices.feedTouch(7, {15, 10}, TouchPhase::Moved);
    devices.feedTouch(7, {20, 12}, TouchPhase::Moved);
    rt.step(kFrame);
    EXPECT_EQ(devices.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(devices.touches()[0].delta, (Vector2{10, 2}));
    devices.feedTouch(7, {20, 12}, TouchPhase::Ended);
    rt.step(kFrame);
    EXPECT_EQ(devices.touches()[0].phase, TouchPhase::Ended);
    rt.step(kFrame);
    EXPECT_TRUE(devices.touches().empty());
}

TEST_F(InputTest, GamepadAxesAreClampedToTheirRange) {
    devices.setGamepadAxis(GamepadAxis::LeftX, -3);
    devices.setGamepadAxis(GamepadAxis::RightTrigger, -0.5f);
    EXPECT_EQ(devices.gamepadAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_EQ(devices.gamepadAxis(GamepadAxis::RightTrigger), 0.0f) << "triggers do not go below rest";
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    devices.pressKey(Key::W);
    devices.pressMouseButton(MouseButton::Left);
    devices.setGamepadAxis(GamepadAxis::LeftY, 1);
    rt.step(kFrame);
    devices.releaseAll();
    rt.step(kFrame);
    EXPECT_TRUE(devices.getKeyUp(Key::W));
    EXPECT_TRUE(devices.mouseButton(MouseButton::Left).up);
    EXPECT_EQ(devices.gamepadAxis(GamepadAxis::LeftY), 0.0f);
}

TEST(KeyNameTest, EveryKeyRoundTripsThroughItsName) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        ASSERT_FALSE(keyName(k).empty()) << i;
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    EXPECT_EQ(keyFromName("escape"), Key::Escape);
    EXPECT_FALSE(keyFromName("Escape").has_value());
}

TEST_F(InputTest, MovementWithoutAPointerAddsToTheFrameAndLeavesThePosition) {
    devices.moveMouse({100, 100}, {4, 0});
    devices.addMouseMovement({-10, 6});
    devices.addMouseMovement({2, 0});
    rt.step(kFrame);
    EXPECT_EQ(devices.mousePosition(), (Vector2{100, 100}));
    EXPECT_EQ(devices.mouseDelta(), (Vector2{-4, 6}));
    devices.addMouseMovement({1, 1});
    rt.step(kFrame);
    EXPECT_EQ(devices.mousePosition(), (Vector2{100, 100}));
    EXPECT_EQ(devices.mouseDelta(), (Vector2{1, 1}));
    rt.step(kFrame);
    EXPECT_EQ(devices.mouseDelta(), (Vector2{0, 0}));
}
