/*
 * Feeds key, mouse, gamepad and touch events to an InputSystem between frames, steps the Runtime,
 * and compares what the frame then shows. One table plays press and release sequences through five
 * kinds of button at once, another plays finger events. In both, a frame shows at most one press
 * or release of a button, or one landing or lifting of a finger, and quicker events wait for later
 * frames. Feeds have to come before the step that should show them, and each case starts on a
 * fresh fixture whose state carries from frame to frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
  protected:
    // addSystem takes over the system and hands back a reference to it, and devices comes from
    // input. Members are initialised in the order they are declared, so rt, input and devices must
    // stay in that order.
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

// One button of one kind, as the table feeds and reads it.
struct Source {
    const char* name;
    // Plain function pointers, so the lambdas in the table below can't capture; each gets the
    // system as an argument instead.
    void (*feed)(InputSystem&, bool press);
    bool (*held)(const InputSystem&);
    bool (*down)(const InputSystem&);
    bool (*up)(const InputSystem&);
};

// Every kind of button goes through the same frames: keys, mouse and gamepad buttons, a named
// button a key holds, and a named button a script holds (as the touch controls and the bot do).
const Source kSources[] = {
    {"key",
     [](InputSystem& in, bool p) {
         // The down reader of this source is backKeyDown, so the key has to be Escape: that ties
         // the back key to the same press edges as the other sources.
         p ? in.devices().pressKey(Key::Escape) : in.devices().releaseKey(Key::Escape);
     },
     [](const InputSystem& in) { return in.devices().getKey(Key::Escape); },
     [](const InputSystem& in) { return in.devices().backKeyDown(); },
     [](const InputSystem& in) { return in.devices().getKeyUp(Key::Escape); }},
    {"mouse button",
     [](InputSystem& in, bool p) {
         p ? in.devices().pressMouseButton(MouseButton::Right)
           : in.devices().releaseMouseButton(MouseButton::Right);
     },
     [](const InputSystem& in) { return in.devices().mouseButton(MouseButton::Right).held; },
     [](const InputSystem& in) { return in.devices().mouseButton(MouseButton::Right).down; },
     [](const InputSystem& in) { return in.devices().mouseButton(MouseButton::Right).up; }},
    {"gamepad button",
     [](InputSystem& in, bool p) {
         p ? in.devices().pressGamepadButton(GamepadButton::X)
           : in.devices().releaseGamepadButton(GamepadButton::X);
     },
     [](const InputSystem& in) { return in.devices().gamepadButton(GamepadButton::X).held; },
     [](const InputSystem& in) { return in.devices().gamepadButton(GamepadButton::X).down; },
     [](const InputSystem& in) { return in.devices().gamepadButton(GamepadButton::X).up; }},
    {"named button by key",
     [](InputSystem& in, bool p) {
         // Feeds the key but reads the named button. The fixture binds nothing, so this counts on
         // Space being mapped to Jump in a newly made InputSystem.
         p ? in.devices().pressKey(Key::Space) : in.devices().releaseKey(Key::Space);
     },
     [](const InputSystem& in) { return in.virtualInput().getButton("Jump"); },
     [](const InputSystem& in) { return in.virtualInput().getButtonDown("Jump"); },
     [](const InputSystem& in) { return in.virtualInput().getButtonUp("Jump"); }},
    {"named button by script", [](InputSystem& in, bool p) { in.virtualInput().setButton("Submit", p); },
     [](const InputSystem& in) { return in.virtualInput().getButton("Submit"); },
     [](const InputSystem& in) { return in.virtualInput().getButtonDown("Submit"); },
     [](const InputSystem& in) { return in.virtualInput().getButtonUp("Submit"); }},
};

class KeyEdgeTest : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

}  // namespace

// Feeds a frame's presses and releases to each source, steps once and compares the three flags.
// For {true, false} before frame one, the press shows there as held and down, the release waits,
// and frame two shows up without any new feed.
TEST_P(KeyEdgeTest, EveryChangeShowsForAFrameOneChangeAFrame) {
    int n = 0;
    for (const Frame& f : GetParam().frames) {
        // Each change goes to the five sources before the next change, and they share one system,
        // so a source must use a control that feeds no other one.
        for (bool press : f.feeds) {
            for (const Source& s : kSources) s.feed(input, press);
        }
        rt.step(kFrame);
        ++n;
        for (const Source& s : kSources) {
            EXPECT_EQ(s.held(input), f.held) << s.name << ", frame " << n;
            EXPECT_EQ(s.down(input), f.down) << s.name << ", frame " << n;
            EXPECT_EQ(s.up(input), f.up) << s.name << ", frame " << n;
        }
    }
}

// P = press, R = release, fed before the frame; then what the frame shows: held, down, up.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyEdgeTest,
    ::testing::Values(
        EdgeCase{"Nothing", {{{}, false, false, false}, {{}, false, false, false}}},
        EdgeCase{"PressHoldRelease",
                 {{{true}, true, true, false},
                  {{}, true, false, false},
                  {{false}, false, false, true},
                  {{}, false, false, false}}},
        // P R: pressed in the next frame, released in the one after.
        EdgeCase{"TapWithinAFrame",
                 {{{true, false}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        // Held, then R P: released in the next frame and pressed again in the one after.
        EdgeCase{"ReleasedAndPressedAgainWhileHeld",
                 {{{true}, true, true, false},
                  {{false, true}, false, false, true},
                  {{}, true, true, false},
                  {{}, true, false, false}}},
        // P R P: two presses, the second still held.
        EdgeCase{"TapThenPressWithinAFrame",
                 {{{true, false, true}, true, true, false},
                  {{}, false, false, true},
                  {{}, true, true, false},
                  {{}, true, false, false}}},
        EdgeCase{"TwoTapsWithinAFrame",
                 {{{true, false, true, false}, true, true, false},
                  {{}, false, false, true},
                  {{}, true, true, false},
                  {{}, false, false, true},
                  {{}, false, false, false}}},
        // A press fed while a tap's release still waits goes behind it.
        EdgeCase{"PressWhileATapPlaysOut",
                 {{{true, false}, true, true, false}, {{true}, false, false, true}, {{}, true, true, false}}},
        // Three taps are more than may wait: two show, and the button ends up as last fed.
        EdgeCase{"MashingFasterThanFramesEndsAsLastFed",
                 {{{true, false, true, false, true, false}, true, true, false},
                  {{}, false, false, true},
                  {{}, true, true, false},
                  {{}, false, false, true},
                  {{}, false, false, false}}},
        EdgeCase{"KeyRepeatIsNoNewPress", {{{true}, true, true, false}, {{true, true}, true, false, false}}},
        EdgeCase{"StrayReleaseIsIgnored", {{{false}, false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A finger's events between two frames, and the fingers each following frame shows.
struct FingerEvent {
    int id;
    TouchPhase phase;
    float x;
};
struct TouchFrame {
    std::vector<FingerEvent> feeds;
    // Has to be written in rising id order, since the test sorts the system's touches that way
    // before comparing by index.
    std::vector<FingerEvent> shown;  // by id, with phase and x position
};
struct TouchCase {
    const char* name;
    std::vector<TouchFrame> frames;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TouchCase.
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}
class TouchOrderTest : public InputTest, public ::testing::WithParamInterface<TouchCase> {};

constexpr TouchPhase kBegan = TouchPhase::Began, kMoved = TouchPhase::Moved, kStill = TouchPhase::Stationary,
                     kEnded = TouchPhase::Ended;

// In TapWithinAFrame finger 7 lands at 10, moves to 14 and lifts at 16 before frame one, which
// shows Began at 14: the move is folded into the landing, while the lift waits. Frame two shows
// Ended at 16 and frame three shows no finger.
TEST_P(TouchOrderTest, AFingerBeginsForAFrameBeforeItEnds) {
    int n = 0;
    for (const TouchFrame& f : GetParam().frames) {
        for (const FingerEvent& e : f.feeds) devices.feedTouch(e.id, {e.x, 100}, e.phase);
        rt.step(kFrame);
        ++n;
        std::vector<Touch> touches = devices.touches();
        std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.id < b.id; });
        // Stops here on a wrong count, as the loop reads f.shown at the same index.
        ASSERT_EQ(touches.size(), f.shown.size()) << "frame " << n;
        for (size_t i = 0; i < touches.size(); ++i) {
            EXPECT_EQ(touches[i].id, f.shown[i].id) << "frame " << n;
            EXPECT_EQ(touches[i].phase, f.shown[i].phase) << "finger " << touches[i].id << ", frame " << n;
            EXPECT_EQ(touches[i].position.x, f.shown[i].x) << "finger " << touches[i].id << ", frame " << n;
        }
    }
}

// Each frame is a pair of lists, what is fed and then what is shown. In AnotherFingerIsNotHeldBack
// finger 7's lift waits for frame two, while finger 8's move from 60 to 64 already counts in frame
// one, still as Began; a later frame without events makes finger 8 Stationary where it was.
INSTANTIATE_TEST_SUITE_P(
    Orders, TouchOrderTest,
    ::testing::Values(TouchCase{"Nothing", {{{}, {}}}},
                      // Shown where it landed (and moved to) first, so it hits what it landed on.
                      TouchCase{"TapWithinAFrame",
                                {{{{7, kBegan, 10}, {7, kMoved, 14}, {7, kEnded, 16}}, {{7, kBegan, 14}}},
                                 {{}, {{7, kEnded, 16}}},
                                 {{}, {}}}},
                      // The same id lifted and landing again: the old touch ends before the new one begins.
                      TouchCase{"LiftedAndLandedAgainWithinAFrame",
                                {{{{7, kBegan, 10}}, {{7, kBegan, 10}}},
                                 {{{7, kEnded, 12}, {7, kBegan, 40}, {7, kMoved, 44}}, {{7, kEnded, 12}}},
                                 {{}, {{7, kBegan, 44}}},
                                 {{}, {{7, kStill, 44}}}}},
                      TouchCase{"TwoTapsOfOneIdWithinAFrame",
                                {{{{7, kBegan, 10}, {7, kEnded, 10}, {7, kBegan, 50}, {7, kEnded, 50}},
                                  {{7, kBegan, 10}}},
                                 {{}, {{7, kEnded, 10}}},
                                 {{}, {{7, kBegan, 50}}},
                                 {{}, {{7, kEnded, 50}}},
                                 {{}, {}}}},
                      // One finger's tap holds back no other finger.
                      TouchCase{"AnotherFingerIsNotHeldBack",
                                {{{{7, kBegan, 10}, {8, kBegan, 60}, {7, kEnded, 10}, {8, kMoved, 64}},
                                  {{7, kBegan, 10}, {8, kBegan, 64}}},
                                 {{{8, kMoved, 70}}, {{7, kEnded, 10}, {8, kMoved, 70}}},
                                 {{}, {{8, kStill, 70}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Deltas add up between steps, 4 + 3 and 0 - 2 giving (7, -2), while the position is the last one
// fed. A step with no feeds clears delta and scroll but keeps the position.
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
    // Two moves in one frame give one delta, measured from where the last frame showed the finger:
    // (20, 12) less (10, 10) is (10, 2).
    devices.feedTouch(7, {15, 10}, TouchPhase::Moved);
    devices.feedTouch(7, {20, 12}, TouchPhase::Moved);
    rt.step(kFrame);
    EXPECT_EQ(devices.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(devices.touches()[0].delta, (Vector2{10, 2}));
    devices.feedTouch(7, {20, 12}, TouchPhase::Ended);
    rt.step(kFrame);
    EXPECT_EQ(devices.touches()[0].phase, TouchPhase::Ended);
    // An ended touch is shown for one frame; this step drops it.
    rt.step(kFrame);
    EXPECT_TRUE(devices.touches().empty());
}

// No step is needed, since the axis reads back at once. A stick stops at -1, so -3 reads as -1,
// while a trigger's range starts at 0, so -0.5 reads as 0.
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
    // An ordinary release fed in the same frame as its press shows a frame late, so the presses
    // get a frame of their own before releaseAll.
    rt.step(kFrame);
    devices.releaseAll();
    rt.step(kFrame);
    EXPECT_TRUE(devices.getKeyUp(Key::W));
    EXPECT_TRUE(devices.mouseButton(MouseButton::Left).up);
    EXPECT_EQ(devices.gamepadAxis(GamepadAxis::LeftY), 0.0f);
}

TEST(KeyNameTest, EveryKeyRoundTripsThroughItsName) {
    // Relies on the keys being numbered from 0 without gaps up to Count, which is the end mark and
    // not a key. The round trip also proves the names differ: if two keys had one name,
    // keyFromName could return just one of them.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        ASSERT_FALSE(keyName(k).empty()) << i;
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    EXPECT_EQ(keyFromName("escape"), Key::Escape);
    EXPECT_FALSE(keyFromName("Escape").has_value());
}

// addMouseMovement joins the same per-frame sum as moveMouse, so (4, 0), (-10, 6) and (2, 0) give
// (-4, 6), but the position stays where moveMouse put it. The sum starts from zero again after a
// step, so the later (1, 1) reads back unchanged.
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
