/*
 * Checks how anchors, pivot, position and size turn into rectangles, both in canvas units with y
 * going up and in screen pixels with y going down. A table of cases runs through one parameterised
 * test that sets the screen size, builds an element under a canvas and compares both rectangles.
 * Separate tests cover nesting, elements with no canvas and the mapping of screen points back to
 * canvas units. The scale throughout is the screen height divided by 720.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// One element setup with its expected results. The canvas rectangle is measured from the
// bottom-left corner in units, the screen rectangle from the top-left corner in pixels, so their y
// values differ even at scale 1.
struct LayoutCase {
    const char* name;
    Vector2 screen;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect canvasRect;
    Rect screenRect;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
  protected:
    // The runtime takes ownership of the system and returns a reference to it. That works here
    // because rt is declared before ui and so already exists.
    LayoutTest() : ui(rt.addSystem(std::make_unique<UiSystem>(rt))) {}

    // Creates an element with the case's values, all written in the setup callback before the
    // component is handed back.
    RectTransform& element(const LayoutCase& c, Transform* parent) {
        return rt.createEntity("element", parent).addComponentWith<RectTransform>([&](RectTransform& r) {
            r.anchorMin = c.anchorMin;
            r.anchorMax = c.anchorMax;
            r.pivot = c.pivot;
            r.anchoredPosition = c.anchoredPosition;
            r.sizeDelta = c.sizeDelta;
        });
    }

    Runtime rt;
    UiSystem& ui;
    Entity& canvas = rt.createEntity("Canvas");
};

// Compares each side within a thousandth, since the scaled results are floats and need not match
// exactly.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace

// Take the top-right case at 1920 x 1080: the scale is 1.5 and the canvas 1280 x 720. The anchor
// at (1280, 720) moved by -10 each way puts the pivot, the element's top-right corner, at (1270,
// 710). Taking off its 100 x 50 size gives a corner at (1170, 660).
TEST_P(LayoutTest, ResolvesInCanvasUnitsAndScreenPixels) {
    const LayoutCase& c = GetParam();
    canvas.addComponent<Canvas>();
    // The canvas size follows from this: 2400 x 1080 gives 1600 x 720 units, so an element centred
    // there lies around x = 800, not 640.
    ui.setScreenSize(c.screen);
    RectTransform& r = element(c, &canvas.transform());
    // Size is added to the span between the anchors. The bottom strip spans 1280 units and has a
    // size of -40, so it is 1240 wide and, with its pivot in the middle, starts at x = 20.
    expectRect(r.rect(), c.canvasRect);
    // Pixels are units times the scale, with y flipped about the top edge. For the top-right case
    // x is 1170 * 1.5 = 1755 and y is 1080 - (660 + 50) * 1.5 = 15.
    expectRect(r.screenRect(), c.screenRect);
}

// The canvas matches the screen's height: 720 units tall, as wide as the aspect ratio gives.
INSTANTIATE_TEST_SUITE_P(Anchors, LayoutTest,
                         ::testing::Values(LayoutCase{"CentredOnTheReferenceScreen",
                                                      {1280, 720},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {540, 310, 200, 100},
                                                      {540, 310, 200, 100}},
                                           LayoutCase{"StretchedFillsADoubleSizeScreen",
                                                      {2560, 1440},
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0, 1280, 720},
                                                      {0, 0, 2560, 1440}},
                                           LayoutCase{"PinnedTopRightWithAMargin",
                                                      {1920, 1080},
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -10},
                                                      {100, 50},
                                                      {1170, 660, 100, 50},
                                                      {1755, 15, 150, 75}},
                                           LayoutCase{"PinnedBottomLeftOnAWidePhone",
                                                      {2400, 1080},
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {20, 20},
                                                      {100, 100},
                                                      {20, 20, 100, 100},
                                                      {30, 900, 150, 150}},
                                           LayoutCase{"CentreOfAWidePhoneMovesWithItsWidth",
                                                      {2400, 1080},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {100, 100},
                                                      {750, 310, 100, 100},
                                                      {1125, 465, 150, 150}},
                                           LayoutCase{"BottomStripStretchedAcross",
                                                      {1280, 720},
                                                      {0, 0},
                                                      {1, 0},
                                                      {0.5f, 0},
                                                      {0, 0},
                                                      {-40, 80},
                                                      {20, 0, 1240, 80},
                                                      {20, 640, 1240, 80}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An entity without a rectangle must be skipped when looking for the parent rectangle, so the
// inner element resolves against the panel and not against the whole canvas.
TEST(LayoutNestingTest, ChildrenResolveInTheirParentsRectThroughPlainEntities) {
    Runtime rt;
    rt.addSystem(std::make_unique<UiSystem>(rt));
    Entity& canvas = rt.createEntity("Canvas");
    canvas.addComponent<Canvas>();
    Entity& panel = rt.createEntity("Panel", &canvas.transform());
    // Anchors and pivot are left at their defaults, which centre the panel: (1280 - 400) / 2 = 440
    // and (720 - 200) / 2 = 260.
    panel.addComponentWith<RectTransform>([](RectTransform& r) { r.sizeDelta = {400, 200}; });  // centred
    Entity& group = rt.createEntity("group", &panel.transform());  // no rectangle of its own
    // The size is zero, so the anchors alone decide the extent: the left half of the panel's width
    // and its full height.
    auto& half =
        rt.createEntity("LeftHalf", &group.transform()).addComponentWith<RectTransform>([](RectTransform& r) {
            r.anchorMin = {0, 0};
            r.anchorMax = {0.5f, 1};
            r.sizeDelta = {0, 0};
        });
    // Half of the panel's 400 units is 200, starting at the panel's own corner (440, 260).
    expectRect(half.rect(), {440, 260, 200, 200});
}

// There is neither a canvas nor a UI system here, so the element must fall back to 1280 x 720 at
// scale 1.
TEST(LayoutNestingTest, WithoutACanvasElementsUseTheReferenceSize) {
    Runtime rt;
    auto& r = rt.createEntity("loose").addComponentWith<RectTransform>([](RectTransform& t) {
        t.anchorMin = {0, 1};
        t.anchorMax = {0, 1};
        t.pivot = {0, 1};
        t.sizeDelta = {10, 10};
    });
    // The top-left corner is pinned at y = 720, so the bottom edge lies 10 lower, at 710. On
    // screen the same corner is the origin.
    expectRect(r.rect(), {0, 710, 10, 10});
    expectRect(r.screenRect(), {0, 0, 10, 10});
}

TEST(CanvasTest, ScreenPointsMapToCanvasUnitsWithYUp) {
    Runtime rt;
    UiSystem& ui = rt.addSystem(std::make_unique<UiSystem>(rt));
    Canvas& c = rt.createEntity("Canvas").addComponent<Canvas>();
    ui.setScreenSize({1920, 1080});
    EXPECT_FLOAT_EQ(c.scale(), 1.5f);
    // The top-left pixel has the greatest canvas y, and the bottom-right pixel has y = 0.
    EXPECT_EQ(c.screenToCanvas({0, 0}), (Vector2{0, 720}));
    EXPECT_EQ(c.screenToCanvas({1920, 1080}), (Vector2{1280, 0}));
    ui.setScreenSize({0, 0});  // a minimised window reports nothing usable
    // The zero size must be ignored and the last usable one kept, so the scale is still 1080 /
    // 720.
    EXPECT_FLOAT_EQ(c.scale(), 1.5f);
}
