/*
 * Checks the layer of named buttons and axes that sits on top of the raw devices. Tests feed
 * InputState or set a name directly from script, step the runtime, and read the combined result by
 * name. A button counts as held while at least one source holds it, and its edges come from that
 * combined state. Button changes wait for the next step, while a scripted axis shows at once. The
 * later tests cover defining and replacing bindings, listing the names bound to keys, and reading
 * names that do not exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class VirtualInputTest : public ::testing::Test {
  protected:
    VirtualInputTest()
        : input(rt.addSystem(std::make_unique<InputSystem>())),
          devices(input.devices()),
          named(input.virtualInput()) {}
    // Declared first because the three references below are initialised from the system added to
    // it.
    Runtime rt;
    InputSystem& input;
    InputState& devices;
    VirtualInput& named;
};

struct AxisCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; everything they touch
    // comes in through the argument.
    void (*feed)(InputState&);
    const char* axis;
    float value;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultAxisTest : public VirtualInputTest, public ::testing::WithParamInterface<AxisCase> {};

}  // namespace

TEST_P(DefaultAxisTest, DevicesMoveTheUsualAxes) {
    GetParam().feed(devices);
    // Device input reaches the named axes through a step, so each feed is followed by one frame
    // before the read.
    rt.step(kFrame);
    EXPECT_NEAR(named.getAxis(GetParam().axis), GetParam().value, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, DefaultAxisTest,
    ::testing::Values(
        AxisCase{"KeyRight", [](InputState& d) { d.pressKey(Key::D); }, "Horizontal", 1},
        AxisCase{"KeyLeft", [](InputState& d) { d.pressKey(Key::Left); }, "Horizontal", -1},
        AxisCase{"OpposingKeysCancel",
                 [](InputState& d) {
                     d.pressKey(Key::W);
                     d.pressKey(Key::S);
                 },
                 "Vertical", 0},
        AxisCase{"KeyAndStickClamp",
                 [](InputState& d) {
                     d.pressKey(Key::W);
                     d.setGamepadAxis(GamepadAxis::LeftY, 0.5f);
                 },
                 "Vertical", 1},
        AxisCase{"StickInsideDeadZone", [](InputState& d) { d.setGamepadAxis(GamepadAxis::LeftX, 0.05f); },
                 "Horizontal", 0},
        AxisCase{"Stick", [](InputState& d) { d.setGamepadAxis(GamepadAxis::LeftX, -0.6f); }, "Horizontal",
                 -0.6f},
        AxisCase{"MouseRight",
                 [](InputState& d) {
                     d.moveMouse({}, {30, 0});
                 },
                 "Mouse X", 3},
        AxisCase{"MouseUpIsPositive",
                 [](InputState& d) {
                     d.moveMouse({}, {0, -20});
                 },
                 "Mouse Y", 2},
        AxisCase{"WheelAway", [](InputState& d) { d.scrollMouse(2); }, "Mouse Scroll Wheel", 0.2f},
        AxisCase{"RightTrigger", [](InputState& d) { d.setGamepadAxis(GamepadAxis::RightTrigger, 0.7f); },
                 "Xbox R Trigger", 0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualInputTest, BoundDevicesHoldTheUsualButtons) {
    // One press comes from the mouse and one from the gamepad, showing that a name answers to
    // different kinds of device. Fire2 shows that a press does not leak to other names.
    devices.pressMouseButton(MouseButton::Left);
    devices.pressGamepadButton(GamepadButton::A);
    rt.step(kFrame);
    EXPECT_TRUE(named.getButtonDown("Fire"));
    EXPECT_TRUE(named.getButton("Jump"));
    EXPECT_FALSE(named.getButton("Fire2"));
}

TEST_F(VirtualInputTest, ScriptsPressButtonsLikeDevicesFromTheNextFrame) {
    named.setButton("Fire", true);
    // The script's press waits for the next step as a device's would, so all readers within one
    // frame see the same state.
    EXPECT_FALSE(named.getButton("Fire"));
    rt.step(kFrame);
    EXPECT_TRUE(named.getButton("Fire"));
    EXPECT_TRUE(named.getButtonDown("Fire"));
    rt.step(kFrame);
    EXPECT_TRUE(named.getButton("Fire"));
    EXPECT_FALSE(named.getButtonDown("Fire"));
    named.setButton("Fire", false);
    rt.step(kFrame);
    EXPECT_FALSE(named.getButton("Fire"));
    EXPECT_TRUE(named.getButtonUp("Fire"));
}

TEST_F(VirtualInputTest, TwoSourcesOnOneButtonMakeOnePressAndOneRelease) {
    // Left Ctrl is one of the default bindings of Fire, so the button is already held when the
    // script joins in.
    devices.pressKey(Key::LeftCtrl);
    rt.step(kFrame);
    named.setButton("Fire", true);  // the on-screen button joins the held key
    rt.step(kFrame);
    // The name was held before the script's press, so there is no new down edge. In the same way
    // the key's release below makes no up edge until the script lets go as well.
    EXPECT_FALSE(named.getButtonDown("Fire"));
    devices.releaseKey(Key::LeftCtrl);
    rt.step(kFrame);
    EXPECT_TRUE(named.getButton("Fire"));
    EXPECT_FALSE(named.getButtonUp("Fire")) << "still held by the script";
    named.setButton("Fire", false);
    rt.step(kFrame);
    EXPECT_TRUE(named.getButtonUp("Fire"));
}

TEST_F(VirtualInputTest, AScriptedAxisReplacesTheDevicesUntilSetBackToZero) {
    devices.setGamepadAxis(GamepadAxis::RightTrigger, 0.3f);
    named.setAxis("Xbox R Trigger", 1);
    // Read without a step in between: unlike setButton, setAxis takes effect immediately. The
    // scripted 1 replaces the trigger's 0.3 and is not added to it.
    EXPECT_EQ(named.getAxis("Xbox R Trigger"), 1.0f);
    rt.step(kFrame);
    EXPECT_EQ(named.getAxis("Xbox R Trigger"), 1.0f) << "holds across frames";
    // Zero hands the axis back to the devices instead of holding it at 0, so the trigger's 0.3
    // shows again. A script therefore cannot use 0 to silence a device.
    named.setAxis("Xbox R Trigger", 0);
    EXPECT_FLOAT_EQ(named.getAxis("Xbox R Trigger"), 0.3f);
}

TEST_F(VirtualInputTest, NewNamesCanBeDefinedAndRebound) {
    named.defineButton({"Reload", {Key::R}});
    // The keys for the positive direction come first and those for the negative second, so Q gives
    // -1.
    named.defineAxis({"Lean", {Key::E}, {Key::Q}});
    // Defining an existing name replaces its whole binding and adds nothing to the old one, so
    // Space no longer makes a jump.
    named.defineButton({"Jump", {Key::J}});  // replaces the default binding
    devices.pressKey(Key::R);
    devices.pressKey(Key::Q);
    devices.pressKey(Key::Space);
    rt.step(kFrame);
    EXPECT_TRUE(named.getButtonDown("Reload"));
    EXPECT_EQ(named.getAxis("Lean"), -1.0f);
    EXPECT_FALSE(named.getButton("Jump"));
}

// What the keyboard can do: the usual names and every one defined with a key, not those only a
// mouse button, a gamepad or a script holds.
TEST_F(VirtualInputTest, KeyedButtonsAreTheNamesSomeKeyHolds) {
    named.defineButton({"Reload", {Key::R}});
    // The empty first list means no key, so Aim stays out of the result although a mouse button
    // and a gamepad button hold it.
    named.defineButton({"Aim", {}, {MouseButton::Middle}, {GamepadButton::LeftShoulder}});
    named.defineButton({"Jump", {}, {}, {GamepadButton::A}});  // rebound without its key
    // Jump has dropped out with its key. The comparison also fixes the order, which is by name and
    // not by time of definition.
    EXPECT_EQ(named.keyedButtons(), (std::vector<std::string>{"Cancel", "Fire", "Fire2", "Reload", "Submit"}));
}

TEST_F(VirtualInputTest, UnknownNamesAreLoggedOncePerNameAndReadAsNothing) {
    LogCapture log;
    // Names are often read every frame, so a misspelt one must not flood the log. Three rounds of
    // reads and the two writes after them make two errors in all, one for each bad name.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(named.getButton("Fier"));
        EXPECT_FALSE(named.getButtonDown("Fier"));
        EXPECT_EQ(named.getAxis("Horizontl"), 0.0f);
    }
    named.setButton("Fier", true);
    named.setAxis("Horizontl", 1);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "no button named 'Fier'"));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "no axis named 'Horizontl'"));
}
