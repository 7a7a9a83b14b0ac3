/*
 * Drives buttons, sliders, toggles, images and contrast text directly through their own methods,
 * with no canvas or pointer routing. Most control tests share a fixture whose handler appends a
 * line of text for each bound call, so one comparison of that list checks which bindings ran, in
 * what order and with what argument. Changes made by the silent setters must leave no line there.
 * The contrast text test builds its own runtime instead and reads the letter colour after stepping
 * a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/contrast_text.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

using namespace engine;

namespace {

// What scenes bind controls to.
class Handler : public Behavior {
  public:
    std::vector<std::string> calls;
    // Bindings name their operation by string, so the names registered here must match those the
    // tests pass to call and passValue.
    static void describe(OperationTable& ops) {
        ops.add("Play", &Handler::Play);
        ops.add("Quit", &Handler::Quit);
        ops.add("Volume", &Handler::Volume);
        ops.add("Auto", &Handler::Auto);
        ops.add("Hide", &Handler::Hide);
    }
    void Play() { calls.push_back("Play"); }
    void Quit(int q) { calls.push_back("Quit " + std::to_string(q)); }
    // std::to_string writes a float with six decimals, which is why the expected lines read
    // "Volume 0.500000".
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    void Auto(bool on) { calls.push_back(on ? "Auto on" : "Auto off"); }
    // Switches off the entity that holds this handler, so a handler on a panel hides that panel
    // along with the controls below it.
    void Hide() { entity().setActive(false); }
};

class ControlsTest : public ::testing::Test {
  protected:
    // Builds a binding to the shared handler with a fixed argument; without one, the operation
    // runs with an empty Arg.
    Binding call(const std::string& op, Arg arg = {}) { return Binding{&menu, op, std::move(arg)}; }
    // The final true makes the control hand over its own new value, so the fixed argument is left
    // empty.
    Binding passValue(const std::string& op) { return Binding{&menu, op, {}, true}; }

    // The runtime has to be declared first: members are initialised in declaration order, and the
    // two below are created from it.
    Runtime rt;
    Entity& panel = rt.createEntity("Panel");
    Handler& menu = rt.createEntity("Handler").addComponent<Handler>();
};

}  // namespace

TEST_F(ControlsTest, PressRunsTheBindingsInOrderWithTheirArguments) {
    Button& b = rt.createEntity("Quit", &panel.transform()).addComponent<Button>();
    // The argument 1 belongs to the first binding alone, giving "Quit 1" and then a plain "Play".
    b.onClick = {call("Quit", 1), call("Play")};
    EXPECT_TRUE(b.press());
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"Quit 1", "Play"}));
}

// A button can be out of reach by its own flag, by its component being disabled or by an inactive
// ancestor. Each way must make press return false and the state read Disabled.
TEST_F(ControlsTest, ButtonsThatCannotBeReachedIgnorePress) {
    struct Case {
        const char* name;
        void (*block)(Button&, Entity& panel);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b, Entity&) { b.interactable = false; }},
        {"disabled", [](Button& b, Entity&) { b.setEnabled(false); }},
        {"panel hidden", [](Button&, Entity& p) { p.setActive(false); }},
    };
    for (const Case& c : cases) {
        // Each case gets a new holder and button, so a block applied in one case cannot carry over
        // into the next.
        Entity& holder = rt.createEntity("holder");
        Button& b = rt.createEntity("Play", &holder.transform()).addComponent<Button>();
        b.onClick = {call("Play")};
        c.block(b, holder);
        EXPECT_FALSE(b.press()) << c.name;
        EXPECT_EQ(b.state(), SelectionState::Disabled) << c.name;
    }
    EXPECT_TRUE(menu.calls.empty());
}

TEST_F(ControlsTest, ABindingMayHideThePanelOfItsOwnButton) {
    Button& b = rt.createEntity("Close", &panel.transform()).addComponent<Button>();
    Handler& panelMenu = panel.addComponent<Handler>();
    // Hide goes first on purpose: by the time Play is due, the button's own panel is already
    // inactive, and the remaining bindings must still run.
    b.onClick = {Binding{&panelMenu, "Hide"}, call("Play")};
    EXPECT_TRUE(b.press());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(menu.calls, std::vector<std::string>{"Play"}) << "the rest of the click still runs";
}

TEST_F(ControlsTest, ABindingToADestroyedTargetIsLoggedAndTheOthersRun) {
    Entity& gone = rt.createEntity("gone");
    Handler& goneMenu = gone.addComponent<Handler>();
    Button& b = rt.createEntity("b").addComponent<Button>();
    b.onClick = {Binding{&goneMenu, "Play"}, call("Play")};
    rt.destroy(gone);
    rt.step(0.02f);
    // Capturing starts after the target is destroyed and the frame has run, so the single error
    // counted comes from the press.
    LogCapture log;
    b.press();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(menu.calls, std::vector<std::string>{"Play"});
}

// Values outside 0 to 10 go to the nearer end, so -3 is stored as 0 and 12 as 10. With whole
// numbers on, 5.5 becomes 6 and 4.4 becomes 4. NaN must end up as 0 and never be stored.
TEST_F(ControlsTest, SliderValueIsFittedToItsRange) {
    struct Case {
        float written;
        bool whole;
        float stored;
    };
    Slider& s = rt.createEntity("VolumeSlider").addComponent<Slider>();
    s.setMinValue(0);
    s.setMaxValue(10);
    const Case cases[] = {{5.5f, false, 5.5f}, {-3, false, 0},
                          {12, false, 10},     {5.5f, true, 6},
                          {4.4f, true, 4},     {std::numeric_limits<float>::quiet_NaN(), false, 0}};
    for (const Case& c : cases) {
        // The rounding mode is set before the value is written, since one slider serves all the
        // cases.
        s.setWholeNumbers(c.whole);
        s.setValue(c.written);
        EXPECT_EQ(s.value(), c.stored) << c.written << (c.whole ? " whole" : "");
    }
}

TEST_F(ControlsTest, SliderNotifiesEachChangeWithItsValue) {
    Slider& s = rt.createEntity("VolumeSlider").addComponent<Slider>();
    s.onValueChanged = {passValue("Volume")};
    s.setValue(0.5f);
    s.setValue(0.5f);  // no change, no call
    // Stored silently, so 0.8 never appears in the list, yet it is the value that the lower
    // maximum below has to cut to 0.25.
    s.setValueWithoutNotify(0.8f);
    s.setMaxValue(0.25f);  // the value no longer fits: re-fitted and reported
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"Volume 0.500000", "Volume 0.250000"}));
    // With the maximum now 0.25 and the value equal to it, the slider stands at its far end.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);
}

TEST_F(ControlsTest, ToggleNotifiesChangesAndShowsItsCheckmark) {
    Entity& t = rt.createEntity("AutoToggle");
    Image& tick = rt.createEntity("Checkmark", &t.transform()).addComponent<Image>();
    // The checkmark is assigned inside the setup callback, and the image must be showing straight
    // away because a new toggle is on.
    Toggle& toggle = t.addComponentWith<Toggle>([&](Toggle& g) { g.checkmark = &tick; });
    toggle.onValueChanged = {passValue("Auto")};
    EXPECT_TRUE(tick.enabled());
    toggle.setIsOn(true);  // already on
    toggle.setIsOn(false);
    EXPECT_FALSE(tick.enabled());
    // The silent setter skips the bindings but must still update the checkmark.
    toggle.setIsOnWithoutNotify(true);
    EXPECT_TRUE(tick.enabled());
    toggle.pointerDown({});
    toggle.pointerUp({}, true);  // a click flips it
    // The first entry comes from setIsOn(false). The second comes from the click, which turns off
    // the toggle that had been silently switched on.
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"Auto off", "Auto off"}));
    EXPECT_FALSE(toggle.isOn());
}

TEST_F(ControlsTest, ButtonShowsPressedWhileHeldAndClicksOnlyWhenReleasedOverIt) {
    Button& b = rt.createEntity("Play").addComponent<Button>();
    b.onClick = {call("Play")};
    b.pointerDown({});
    EXPECT_EQ(b.state(), SelectionState::Pressed);
    EXPECT_EQ(b.tint(), b.pressedColor);
    // The flag says whether the pointer is still over the button; false drops the pressed look
    // while the pointer stays down.
    b.pointerDrag({}, false);
    EXPECT_EQ(b.state(), SelectionState::Normal) << "slid off";
    b.pointerUp({}, false);
    EXPECT_TRUE(menu.calls.empty());
    b.pointerDown({});
    // A full press and release over the button gives exactly one click, showing that the abandoned
    // press before it left nothing behind.
    b.pointerUp({}, true);
    EXPECT_EQ(menu.calls, std::vector<std::string>{"Play"});
}

TEST_F(ControlsTest, ImagesDrawClampedColoursAndFillsStayInRange) {
    Image& img = rt.createEntity("HighlightButton").addComponent<Image>();
    img.color = Color(0, 255, 213, 1);  // as scenes write highlight colours
    // Each channel is limited to 1 when drawn, so both 255 and 213 come out as 1.
    EXPECT_EQ(img.drawColor(), Color(0, 1, 1, 1));
    struct Case {
        float written, stored;
    };
    // Fill amounts are held between 0 and 1, and NaN is stored as 0.
    for (Case c : {Case{0.4f, 0.4f}, Case{-1, 0}, Case{3, 1}, Case{std::nanf(""), 0}}) {
        img.setFillAmount(c.written);
        EXPECT_EQ(img.fillAmount(), c.stored) << c.written;
    }
}

// Letters on a tile stay readable whatever the tile wears: dark on white and on a bright
// highlight (scenes write channels like 255), light on a dark cover once it is shown.
TEST(ContrastText, FollowsTheTopmostShownPictureBehindIt) {
    Runtime rt;
    Entity& tile = rt.createEntity("Tile");
    Image& picture = tile.addComponent<Image>();
    Entity& cover = rt.createEntity("Cover", &tile.transform());
    Image& shade = cover.addComponentWith<Image>([](Image& i) { i.color = {0.1f, 0.1f, 0.1f, 0.9f}; });
    cover.setActive(false);
    Entity& name = rt.createEntity("Name", &tile.transform());
    Text& text = name.addComponent<Text>();
    // The backgrounds are listed from bottom to top: the tile's own picture, then the cover drawn
    // over it.
    name.addComponentWith<ContrastText>([&](ContrastText& c) { c.backgrounds = {&picture, &shade}; });
    // The last case keeps the white tile but shows the dark cover, so the letters must turn light
    // because of the cover alone.
    const struct {
        Color tile;
        bool covered;
        Color letters;
    } cases[] = {
        {Color::white(), false, ContrastText::kDark},
        {{0, 255, 213, 1}, false, ContrastText::kDark},
        {{0.15f, 0.25f, 0.12f, 1}, false, ContrastText::kLight},
        {Color::white(), true, ContrastText::kLight},
    };
    for (const auto& c : cases) {
        picture.color = c.tile;
        cover.setActive(c.covered);
        // The letter colour is read after a frame has run with the new tile colour and cover
        // state.
        rt.step(0.016f);
        EXPECT_EQ(text.color, c.letters) << c.tile.r << " covered " << c.covered;
    }
}
