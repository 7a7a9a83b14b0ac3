/*
 * Drives the UI system through a real runtime and checks hit testing, draw order, pointer input,
 * slider dragging and the picture kept for each frame. The fixture builds a canvas and a click
 * recorder, and the tests place elements on that canvas in canvas units. Pointer calls take screen
 * pixels and only queue input, so a test must step the runtime before it looks at clicks, states
 * or slider values. Hit tests and the live draw order answer at once, without a step.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the argument of each call in arrival order, so a test can check which buttons fired, how
// often and in what sequence.
class Clicks : public Behavior {
  public:
    std::vector<std::string> calls;
    // The name registered here must match the string in the fixture's Binding, which names its
    // target method by text.
    static void describe(OperationTable& ops) { ops.add("Clicked", &Clicks::Clicked); }
    void Clicked(const std::string& who) { calls.push_back(who); }
};

// A canvas on a 1920 x 1080 screen (1.5 pixels per unit) with helpers to place elements by
// their canvas rectangle (bottom-left origin).
class UiSystemTest : public ::testing::Test {
  protected:
    UiSystemTest() : ui(rt.addSystem(std::make_unique<UiSystem>(rt))) {
        ui.setScreenSize({1920, 1080});
        canvas.addComponent<Canvas>();
    }

    // With both anchors and the pivot at the bottom left, the rectangle's x and y are an offset
    // from the parent's bottom-left corner and sizeDelta is the plain size. Without a parent the
    // element goes straight onto the canvas.
    Entity& element(const std::string& name, Rect r, Entity* parent = nullptr) {
        Entity& e = rt.createEntity(name, &(parent ? *parent : canvas).transform());
        e.addComponentWith<RectTransform>([&](RectTransform& t) {
            t.anchorMin = t.anchorMax = t.pivot = {0, 0};
            t.anchoredPosition = {r.x, r.y};
            t.sizeDelta = {r.width, r.height};
        });
        return e;
    }
    // Binds the button's own name as the click argument, so the recorder's list tells which button
    // was pressed.
    Button& button(const std::string& name, Rect r, Entity* parent = nullptr) {
        Entity& e = element(name, r, parent);
        e.addComponent<Image>();
        Button& b = e.addComponent<Button>();
        b.onClick = {Binding{&clicks, "Clicked", name}};
        return b;
    }
    // Screen pixels (top-left origin) of a canvas point.
    static Vector2 px(float x, float y) { return {x * 1.5f, 1080 - y * 1.5f}; }
    void click(Vector2 at) {
        ui.pointerDown(0, at);
        ui.pointerUp(0, at);
        rt.step(kFrame);
    }

    // Members are initialised in declaration order: the runtime must come first, since the system
    // and both entities are created from it.
    Runtime rt;
    UiSystem& ui;
    Entity& canvas = rt.createEntity("Canvas");
    Clicks& clicks = rt.createEntity("handler").addComponent<Clicks>();
};

}  // namespace

TEST_F(UiSystemTest, TheTopmostControlIsTheOneDrawnLast) {
    Button& below = button("below", {100, 100, 200, 100});
    Button& above = button("above", {150, 120, 200, 100});
    // Canvas point (200, 150) lies in both rectangles, (120, 110) only in the lower one, which
    // ends up beneath because it was created first.
    EXPECT_EQ(ui.hitTest(px(200, 150)), &above);
    EXPECT_EQ(ui.hitTest(px(120, 110)), &below);
    EXPECT_EQ(ui.hitTest(px(600, 600)), nullptr);
    above.entity().setActive(false);
    EXPECT_EQ(ui.hitTest(px(200, 150)), &below);
}

TEST_F(UiSystemTest, DrawOrderFollowsCanvasOrderThenTheHierarchy) {
    Entity& front = rt.createEntity("FrontCanvas");
    front.addComponent<Canvas>().sortingOrder = 5;
    Entity& a = element("a", {0, 0, 10, 10});
    Entity& a1 = element("a1", {0, 0, 10, 10}, &a);
    Entity& b = element("b", {0, 0, 10, 10});
    Entity& f = element("f", {0, 0, 10, 10}, &front);
    std::vector<std::string> names;
    // Expected depth first: a parent, then its children, then the next sibling, with the higher
    // sorting order after the whole first canvas.
    for (RectTransform* r : ui.drawOrder()) names.push_back(r->entity().name());
    EXPECT_EQ(names, (std::vector<std::string>{a.name(), a1.name(), b.name(), f.name()}));
    // Lowering its sorting order puts the later canvas beneath the first.
    front.getComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui.drawOrder().front()->entity().name(), "f");
}

TEST_F(UiSystemTest, APanelBackgroundShieldsTheControlsBeneathIt) {
    button("Play", {100, 100, 200, 100});
    // The dialog fills the 1280 x 720 canvas from its origin, so its child's offsets are canvas
    // coordinates too.
    Entity& dialog = element("Dialog", {0, 0, 1280, 720});
    Image& background = dialog.addComponent<Image>();
    Button& yes = button("Yes", {500, 300, 100, 50}, &dialog);
    EXPECT_EQ(ui.hitTest(px(150, 150)), nullptr);
    EXPECT_EQ(ui.hitTest(px(550, 325)), &yes);
    background.raycastTarget = false;
    EXPECT_EQ(ui.hitTest(px(150, 150))->entity().name(), "Play");
    background.raycastTarget = true;
    dialog.setActive(false);  // shown means active: a hidden panel shields nothing
    EXPECT_EQ(ui.hitTest(px(150, 150))->entity().name(), "Play");
}

TEST_F(UiSystemTest, ALabelInsideAButtonCountsAsTheButton) {
    Button& b = button("Options", {100, 100, 200, 100});
    // The label spans 110 to 290 by 110 to 190 on the canvas, so the tested point falls on the
    // text and the hit has to resolve to the button above it in the hierarchy.
    element("Label", {10, 10, 180, 80}, &b.entity()).addComponent<Text>().text = "STORE";
    EXPECT_EQ(ui.hitTest(px(150, 150)), &b);
}

TEST_F(UiSystemTest, ANonInteractableButtonBlocksButTakesNothing) {
    button("below", {100, 100, 200, 100});
    Button& locked = button("Locked", {100, 100, 200, 100});
    locked.interactable = false;
    // Both buttons share one rectangle; the locked one is on top, so the hit is null instead of
    // falling through to the one below.
    EXPECT_EQ(ui.hitTest(px(150, 150)), nullptr);
    click(px(150, 150));
    EXPECT_TRUE(clicks.calls.empty());
}

TEST_F(UiSystemTest, PointerEventsAreHandledInTheNextFramesInputPhase) {
    button("Play", {100, 100, 200, 100});
    ui.pointerDown(0, px(150, 150));
    ui.pointerUp(0, px(150, 150));
    EXPECT_TRUE(clicks.calls.empty());
    rt.step(kFrame);
    EXPECT_EQ(clicks.calls, std::vector<std::string>{"Play"});
}

TEST_F(UiSystemTest, AClickNeedsDownAndUpOnTheSameControl) {
    Button& play = button("Play", {100, 100, 200, 100});
    button("Options", {400, 100, 200, 100});
    ui.pointerDown(0, px(150, 150));
    // Stepping between press and release lets the Pressed state be seen before the pointer moves
    // away.
    rt.step(kFrame);
    EXPECT_EQ(play.state(), SelectionState::Pressed);
    ui.pointerMove(0, px(450, 150));
    ui.pointerUp(0, px(450, 150));
    rt.step(kFrame);
    EXPECT_TRUE(clicks.calls.empty()) << "released over another button";
    EXPECT_EQ(play.state(), SelectionState::Normal);
}

TEST_F(UiSystemTest, TwoFingersPressTwoButtonsIndependently) {
    button("Fire", {100, 100, 100, 100});
    button("Jump", {400, 100, 100, 100});
    ui.pointerDown(1, px(150, 150));
    ui.pointerDown(2, px(450, 150));
    // The second finger lifts first, and clicks are recorded in order of release, hence Jump
    // before Fire though all four events share one frame.
    ui.pointerUp(2, px(450, 150));
    ui.pointerUp(1, px(150, 150));
    rt.step(kFrame);
    EXPECT_EQ(clicks.calls, (std::vector<std::string>{"Jump", "Fire"}));
}

TEST_F(UiSystemTest, DraggingASliderFollowsThePointerWithinItsRange) {
    Entity& e = element("Slider", {100, 100, 400, 40});
    e.addComponent<Image>();
    Slider& s = e.addComponent<Slider>();
    s.setMaxValue(10);
    // The track runs from 100 to 500, so x = 200 gives (200 - 100) / 400 = 0.25, or 2.5 of 10.
    ui.pointerDown(0, px(200, 120));  // a quarter along
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.value(), 2.5f);
    ui.pointerMove(0, px(400, 300));  // off the track, three quarters across
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.value(), 7.5f);
    // x = 900 would be twice the track's length; the value stops at the maximum of 10.
    ui.pointerMove(0, px(900, 120));
    ui.pointerUp(0, px(900, 120));
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
}

// The frame's picture is worked out once, in the render phase: what paints the UI reads it, and
// a change later in the frame shows from the next render phase on, while drawOrder() and
// viewCovered() follow the change at once.
TEST_F(UiSystemTest, TheFramesOrderAndCoverComeFromItsRenderPhase) {
    Entity& hud = element("Hud", {10, 10, 100, 40});
    Entity& pause = element("Pause", {0, 0, 1280, 720});
    pause.addComponent<Image>();
    EXPECT_TRUE(ui.frameDrawOrder().empty()) << "no render phase yet";
    EXPECT_FALSE(ui.frameCovered());

    rt.step(kFrame);
    EXPECT_EQ(ui.frameDrawOrder(), ui.drawOrder());
    // Hud counts although it has no image: the order lists elements, whether or not they paint
    // anything.
    ASSERT_EQ(ui.frameDrawOrder().size(), 2u);
    EXPECT_EQ(ui.frameCover(), pause.getComponent<RectTransform>());
    EXPECT_TRUE(ui.frameCovered());

    pause.setActive(false);
    EXPECT_FALSE(ui.viewCovered()) << "worked out afresh";
    EXPECT_TRUE(ui.frameCovered()) << "the picture on screen is the last frame's";
    EXPECT_EQ(ui.frameDrawOrder().size(), 2u);

    rt.step(kFrame);
    EXPECT_FALSE(ui.frameCovered());
    EXPECT_EQ(ui.frameCover(), nullptr);
    EXPECT_EQ(ui.frameDrawOrder(), (std::vector<RectTransform*>{hud.getComponent<RectTransform>()}));
}
