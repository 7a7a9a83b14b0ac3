/*
 * Checks the way from text and UI components down to the vertex list a painter fills. The first
 * tests drive the font and the painter directly; the fixture tests build a small canvas, let the
 * UI system lay it out, paint it and read corners, colours and texture coordinates back by index.
 * Those indexes hold because list order is painting order and a rectangle is six vertices, its
 * first and third being opposite corners. A vertex's radius also tells its kind: negative for
 * these glyphs, a marker value for pictures, zero or more for shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/render/font.h"
#include "engine/render/painter_2d.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// The static keeps the font loaded from the first call until the program ends, so painters can
// hold its address without owning it.
const Font& font() {
    static const auto f = Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
    return *f;
}

TEST(Font, DecodesUtf8AndMarksBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codePoints;
    };
    // 0xC3 0xA9 joins to (3 << 6) | 0x29 = 0xE9. In the last case 0xE2 needs continuation bytes
    // and 0x28 is none, so the lead becomes U+FFFD, '(' is still read as itself, and the stray
    // 0xA1 is marked too. The euro literal is split because its hex escape would swallow the 5.
    const std::vector<Case> cases = {
        {"Ab", {'A', 'b'}},
        {"caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
        {"\xE2\x82\xAC" "5", {0x20AC, '5'}},
        {"\xC3", {0xFFFD}},
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // nextCodePoint moves at past the bytes it used; it must advance even on a broken
        // sequence, or this loop would never end.
        for (size_t at = 0; at < c.text.size();) got.push_back(Font::nextCodePoint(c.text, at));
        EXPECT_EQ(got, c.codePoints) << c.text;
    }
}

TEST(Font, MissingOrBrokenFilesGiveNoFont) {
    EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), nullptr);
    // A real font cut short: its directory promises tables past the end.
    std::vector<uint8_t> bytes;
    std::ifstream in(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(Font::fromBytes(bytes), nullptr);
}

TEST(Painter2D, WrapsTextAtSpacesToStayInsideItsBox) {
    Painter2D p(&font());
    const auto lines = p.breakLines("Search and hunt only 5 Deers!", 30, 200, true);
    ASSERT_GT(lines.size(), 1u);
    for (auto line : lines) EXPECT_LE(font().lineWidth(line, 30), 200) << line;
    // The last argument turns wrapping at the width on; a newline splits the text even when it is
    // off.
    EXPECT_EQ(p.breakLines("one\ntwo", 30, 1000, false).size(), 2u);
    EXPECT_EQ(p.breakLines("Unbreakableword", 30, 10, true).size(), 1u) << "a single long word stays whole";
}

TEST(Painter2D, AlignsTextInItsRectangle) {
    Painter2D p(&font());
    p.begin(1280, 720);
    TextStyle centre;
    centre.size = 40;
    centre.alignH = TextAlignH::Center;
    centre.alignV = TextAlignV::Middle;
    // The box returned is that of the drawn text, not the rectangle passed in. Its middle belongs
    // at 100 + 600 / 2 = 400 across and 100 + 200 / 2 = 200 down.
    const PixelRect box = p.text({100, 100, 600, 200}, "OK", centre);
    EXPECT_NEAR(box.x + box.width / 2, 400, 1);
    EXPECT_NEAR(box.y + box.height / 2, 200, 1);
    TextStyle right = centre;
    right.alignH = TextAlignH::Right;
    const PixelRect r = p.text({100, 100, 600, 200}, "OK", right);
    EXPECT_NEAR(r.x + r.width, 700, 1);
}

// The ring is the letters five times over in dark, drawn first, as see-through as the text.
TEST(Painter2D, AnOutlinedTextLiesOverDarkCopiesOfItself) {
    Painter2D p(&font());
    p.begin(1280, 720);
    TextStyle style;
    style.size = 30;
    style.color = Color{1, 1, 0.5f, 0.5f};
    const PixelRect plain = p.text({100, 100, 600, 60}, "Find", style);
    // This counts vertices, not letters. The second begin() drops them, so the outlined text is
    // measured alone: five ring copies and the text itself.
    const size_t glyphs = p.vertices().size();
    p.begin(1280, 720);
    const PixelRect box = p.outlinedText({100, 100, 600, 60}, "Find", style);
    EXPECT_FLOAT_EQ(box.x, plain.x);
    EXPECT_FLOAT_EQ(box.width, plain.width);
    const auto& v = p.vertices();
    ASSERT_EQ(v.size(), glyphs * 6);
    for (size_t i = 0; i < v.size(); ++i) {
        const bool ring = i < glyphs * 5;
        EXPECT_EQ(v[i].r, ring ? 0 : 255) << i;
        EXPECT_EQ(v[i].a, ring ? 102 : 128) << i;  // 0.8 x 0.5 and 0.5 of 255
    }
}

TEST(Painter2D, ClampsColoursAndCornerRadii) {
    Painter2D p;
    p.begin(100, 100);
    // Red 2 and alpha 3 are held at 1 and green -1 at 0 before they become bytes; the radius 50 is
    // held at 20 / 2 = 10.
    p.rect({0, 0, 40, 20}, Color{2, -1, 0.5f, 3}, 50);
    ASSERT_EQ(p.vertices().size(), 6u);
    const PainterVertex& v = p.vertices()[0];
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 0);
    EXPECT_EQ(v.a, 255);
    EXPECT_FLOAT_EQ(v.radius, 10) << "at most half the shorter side";
    p.rect({0, 0, 0, 20}, Color::white());
    p.rect({0, 0, 20, 20}, Color::clear());
    EXPECT_EQ(p.vertices().size(), 6u) << "empty and invisible rectangles add nothing";
}

// Each run is drawn by a shader that does one kind's work only, so a run must hold one kind and
// the runs together every vertex, in painting order (the later paints over the earlier).
TEST(Painter2D, CutsWhatItPaintsIntoRunsOfOneKindInPaintingOrder) {
    // Declared before the painter, which is given its address, so the atlas outlives its user.
    const PictureAtlas atlas({{"badge", PixelImage{2, 2, std::vector<uint8_t>(2 * 2 * 4, 255)}}});
    Painter2D p(&font());
    p.setPictures(&atlas);
    p.begin(1280, 720);
    TextStyle style;
    style.size = 20;
    using Kind = PainterVertex::Kind;
    // Two shapes in a row must share a run, while the two texts, parted by a picture, must not, or
    // the painting order would be lost. Six steps thus give five runs.
    const struct {
        void (*paint)(Painter2D&, const TextStyle&);
        Kind kind;
    } steps[] = {
        {[](Painter2D& q, const TextStyle&) { q.rect({0, 0, 1280, 720}, Color{0, 0, 0, 0.5f}); }, Kind::Shape},
        {[](Painter2D& q, const TextStyle&) { q.rect({10, 10, 100, 40}, Color::white(), 6); }, Kind::Shape},
        {[](Painter2D& q, const TextStyle& t) { q.text({10, 10, 100, 40}, "Pause", t); }, Kind::Text},
        {[](Painter2D& q, const TextStyle&) { q.picture({200, 10, 40, 40}, *q.findPicture("badge"), Color::white()); },
         Kind::Picture},
        {[](Painter2D& q, const TextStyle& t) { q.text({300, 10, 100, 40}, "Go", t); }, Kind::Text},
        {[](Painter2D& q, const TextStyle&) { q.frame({300, 10, 100, 40}, Color::white(), 2); }, Kind::Shape},
    };
    std::vector<Kind> expected;
    for (const auto& step : steps) {
        step.paint(p, style);
        if (expected.empty() || expected.back() != step.kind) expected.push_back(step.kind);
    }
    std::vector<Kind> kinds;
    // The vertex the following run has to start at; with the size check after the loop it shows
    // that no vertex is skipped or drawn twice.
    size_t next = 0;
    for (const PainterRun& run : p.runs()) {
        kinds.push_back(run.kind);
        EXPECT_EQ(run.first, next) << "runs follow each other without a gap";
        for (size_t i = run.first; i < run.first + run.count; ++i) EXPECT_EQ(p.vertices()[i].kind(), run.kind) << i;
        next = run.first + run.count;
    }
    EXPECT_EQ(next, p.vertices().size()) << "every vertex in a run";
    EXPECT_EQ(kinds, expected);
    p.begin(1280, 720);
    EXPECT_TRUE(p.runs().empty()) << "a new frame starts with none";
}

// The UI model drawn on a 1920 x 1080 screen.
class UiPaint : public ::testing::Test {
protected:
    // The runtime owns the system, the entities and their components; the fixture's raw pointers
    // only borrow them. The canvas keeps its default scaling, 1.5 pixels a unit at this screen
    // size, so the 200 x 100 button covers 300 x 150 pixels.
    UiPaint() {
        ui = &runtime.addSystem(std::make_unique<UiSystem>(runtime));
        ui->setScreenSize({1920, 1080});
        Entity& canvas = runtime.createEntity("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        button = &runtime.createEntity("Button", &canvas.transform());
        button->addComponentWith<RectTransform>([](RectTransform& r) { r.sizeDelta = {200, 100}; });
        image = &button->addComponentWith<Image>([](Image& i) { i.color = {255, 255, 255, 255}; });
        // A child of the button, so its glyphs come after the button's image and v[0] stays the
        // image's first corner.
        Entity& label = runtime.createEntity("Label", &button->transform());
        label.addComponentWith<RectTransform>([](RectTransform& r) { r.sizeDelta = {200, 100}; });
        label.addComponentWith<Text>([](Text& t) {
            t.text = "Go";
            t.fontSize = 40;
            t.alignment = TextAlignment::MiddleCenter;
        });
    }
    // As in a frame: the render phase works the UI's order out, then the UI is painted.
    Painter2D& paint() {
        ui->onRender(runtime);
        painter.begin(1920, 1080);
        // The same painter is refilled on each call, so a value needed from an earlier frame must
        // be copied out first.
        UiRenderer::paint(*ui, painter);
        return painter;
    }
    Runtime runtime;
    UiSystem* ui = nullptr;
    Entity* button = nullptr;
    Image* image = nullptr;
    Painter2D painter{&font()};
};

TEST_F(UiPaint, ImagesFillTheirScaledRectangleInClampedColour) {
    const auto& v = paint().vertices();
    ASSERT_GE(v.size(), 6u);
    // 200 x 100 units at 1.5 pixels a unit, centred on the screen.
    EXPECT_FLOAT_EQ(v[0].x, 960 - 150);
    EXPECT_FLOAT_EQ(v[0].y, 540 - 75);
    EXPECT_FLOAT_EQ(v[2].x, 960 + 150);
    EXPECT_EQ(v[0].r, 255);
    EXPECT_EQ(v[0].a, 255);
    EXPECT_GT(v.size(), 6u) << "the label's glyphs follow the image";
}

TEST_F(UiPaint, APressedButtonDarkensAndAHiddenImageIsNotDrawn) {
    // Copied by value, since the next paint() refills the list. The image's red of 255 is held at
    // 1, so the pressed tint has to act after that: 255 x 0.8 would still be held at full red.
    const uint8_t normal = paint().vertices()[0].r;
    button->addComponent<Button>();
    ui->pointerDown(0, {960, 540});
    runtime.step(1.0f / 60.0f);
    EXPECT_LT(paint().vertices()[0].r, normal);
    image->setEnabled(false);
    for (const auto& v : paint().vertices()) EXPECT_LT(v.radius, 0) << "only glyphs remain";
}

TEST_F(UiPaint, TextScalesWithTheCanvas) {
    paint();
    float top = 1e9f, bottom = -1e9f;
    for (const auto& v : painter.vertices()) {
        // Leaves out the button's image, which would stretch the range to 150 pixels.
        if (v.radius >= 0) continue;
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // A 40-unit font on a 1.5x canvas: capitals about 0.73 of 60 pixels tall.
    EXPECT_NEAR(bottom - top, 0.73f * 60, 6);
}

// The sign carries the meaning: above zero is a corner radius, below zero cannot be one and marks
// the circle, zero means square corners. An empty name and a name that is no shape both get zero,
// so this call cannot tell them apart.
TEST(UiShapes, SpriteNamesPickTheCorners) {
    EXPECT_GT(UiRenderer::shapeRadius("panel"), 0);
    EXPECT_LT(UiRenderer::shapeRadius("circle"), 0);
    EXPECT_EQ(UiRenderer::shapeRadius(""), 0);
    EXPECT_EQ(UiRenderer::shapeRadius("UISprite"), 0);
}

}  // namespace

namespace {

// The fixture's button given a picture: a 4 x 2 atlas entry "badge".
class UiPicture : public UiPaint {
protected:
    // The base constructor has already made the image, and atlas is built before the body runs, so
    // its address can be handed to the painter here.
    UiPicture() : atlas({{"badge", PixelImage{4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)}}}) {
        painter.setPictures(&atlas);
        image->sprite = "badge";
    }
    // Paints a new frame on each call; the reference is good until the next one.
    const PainterVertex& first() { return paint().vertices().front(); }
    PictureAtlas atlas;
};

TEST_F(UiPicture, AnImageDrawsItsPictureTintedByItsColour) {
    image->color = {1, 0.5f, 0, 0.5f};
    const PainterVertex& v = first();
    EXPECT_FLOAT_EQ(v.radius, PainterVertex::kPictureRadius);
    EXPECT_EQ(v.g, 128);
    EXPECT_EQ(v.a, 128);
    const PictureRegion& r = *atlas.find("badge");
    EXPECT_FLOAT_EQ(v.u, r.u0);
    EXPECT_FLOAT_EQ(v.v, r.v0);
}

TEST_F(UiPicture, FillAndProportionsCutThePictureNotSqueezeIt) {
    const PictureRegion& r = *atlas.find("badge");
    // The fill must cut the rectangle and the texture range by the same share; cutting the width
    // alone would squeeze the whole picture into 150 pixels.
    image->setFillAmount(0.5f);
    const auto& half = paint().vertices();
    EXPECT_FLOAT_EQ(half[2].x - half[0].x, 150) << "half of the 300 px rectangle";
    EXPECT_FLOAT_EQ(half[2].u, r.u0 + (r.u1 - r.u0) * 0.5f) << "half of the picture";
    image->setFillAmount(1);
    image->preserveAspect = true;
    // 300 x 150 px fits the 2:1 picture exactly; a 200 x 200 unit square would letterbox it.
    button->getComponent<RectTransform>()->sizeDelta = {200, 200};
    // The button is now 300 x 300 pixels. The 2:1 picture at full width is 300 / 2 = 150 high,
    // leaving 75 above and below it.
    const auto& kept = paint().vertices();
    EXPECT_FLOAT_EQ(kept[2].x - kept[0].x, 300);
    EXPECT_FLOAT_EQ(kept[2].y - kept[0].y, 150);
    EXPECT_FLOAT_EQ(kept[0].y, 540 - 75) << "centred";
}

TEST_F(UiPicture, WithoutItsPictureAnImageDrawsItsPlainColour) {
    image->sprite = "not in the atlas";
    EXPECT_FLOAT_EQ(first().radius, 0);
    image->sprite = "badge";
    painter.setPictures(nullptr);
    EXPECT_FLOAT_EQ(first().radius, 0);
}


// A sprite naming no picture would draw a plain rectangle without a word: the loader asks which
// names those are. Shapes and the empty sprite are meant; hidden images count; each name once.
TEST_F(UiPicture, UnknownPicturesAreTheNamesNeitherAShapeNorInTheAtlas) {
    const auto known = [this](std::string_view name) { return atlas.find(name) != nullptr; };
    EXPECT_TRUE(UiRenderer::unknownPictures(runtime, known).empty()) << "\"badge\" is in the atlas";
    struct Case {
        const char* sprite;
        bool unknown;
    };
    for (const Case c : {Case{"", false}, Case{"panel", false}, Case{"circle", false}, Case{"Badge", true},
                         Case{"lock", true}}) {
        Entity& other = runtime.createEntity(std::string("Other ") + c.sprite, &button->transform());
        other.addComponent<RectTransform>();
        other.addComponentWith<Image>([&](Image& i) { i.sprite = c.sprite; });
        other.setActive(false);
        const auto names = UiRenderer::unknownPictures(runtime, known);
        EXPECT_EQ(std::ranges::count(names, std::string(c.sprite)), c.unknown ? 1 : 0) << c.sprite;
    }
    // The button's image was made before the loop's objects, so its "lock" comes first, and the
    // later object asking for the same name adds nothing.
    image->sprite = "lock";
    EXPECT_EQ(UiRenderer::unknownPictures(runtime, known), (std::vector<std::string>{"lock", "Badge"}))
        << "each once, in the objects' order";
}


// A frame keeps its corners at their size whatever the rectangle: the 4 x 2 badge cut one
// picture pixel in, at the canvas's 1.5 scale, over the 300 x 150 px button.
TEST_F(UiPicture, ASlicedPictureKeepsItsCornersAndStretchesItsMiddle) {
    // The border is counted in picture pixels: 1 of 4 across is a quarter of the texture width,
    // drawn 1 x 1.5 = 1.5 pixels wide.
    image->sliceBorder = 1;
    const auto& v = paint().vertices();
    // Two triangles a part, the label's glyphs after them.
    constexpr size_t kPart = 6;
    const auto parts = std::ranges::count_if(v, [](const PainterVertex& p) { return p.radius == PainterVertex::kPictureRadius; });
    ASSERT_EQ(parts, 9 * static_cast<long>(kPart)) << "nine parts";
    const PictureRegion& r = *atlas.find("badge");
    const float du = r.u1 - r.u0;
    // v[0] and v[2] are a part's opposite corners.
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 1.5f) << "the top-left corner, one picture pixel";
    EXPECT_FLOAT_EQ(v[2].y - v[0].y, 1.5f);
    EXPECT_FLOAT_EQ(v[2].u - v[0].u, du * 0.25f);
    // Parts run row by row, so 4 is the centre and 8 the bottom right. Across, the borders leave
    // 300 - 2 x 1.5 = 297 screen pixels and 4 - 2 = 2 picture pixels; down, they use up both
    // picture rows.
    const PainterVertex* middle = &v[4 * kPart];
    EXPECT_FLOAT_EQ(middle[2].x - middle[0].x, 300 - 3) << "the middle takes the rest";
    EXPECT_FLOAT_EQ(middle[2].y - middle[0].y, 150 - 3);
    EXPECT_FLOAT_EQ(middle[2].u - middle[0].u, du * 0.5f) << "the picture's middle two pixels";
    const PainterVertex* last = &v[8 * kPart];
    EXPECT_FLOAT_EQ(last[2].x, 960 + 150) << "the bottom-right corner ends at the button's edge";
    EXPECT_FLOAT_EQ(last[2].y, 540 + 75);
}


// A slider draws its track, the filled part and the knob in its own colours, in that order.
TEST_F(UiPaint, ASliderDrawsInItsOwnColours) {
    // An invisible rectangle adds no vertices, so the list starts with the slider's track and not
    // the button's image.
    image->color = Color::clear();
    auto& slider = button->addComponent<Slider>();
    slider.setNormalizedValue(0.5f);
    slider.trackColor = {1, 0, 0, 1};
    slider.fillColor = {0, 1, 0, 1};
    slider.knobColor = {0, 0, 1, 1};
    const auto& v = paint().vertices();
    // Three rectangles of six: the track starts at 0, the fill at 6, the knob at 12.
    ASSERT_GE(v.size(), 18u);
    EXPECT_EQ(v[0].r, 255) << "the track";
    EXPECT_EQ(v[6].g, 255) << "the fill";
    EXPECT_EQ(v[12].b, 255) << "the knob";
    EXPECT_FLOAT_EQ(v[8].x - v[6].x, 150) << "half the 300 px track filled";
}


// A touch button with an icon shows its word under it: the icon in the ring's upper part, the
// word's glyphs in its lower part (a 48 px ring; one under 40 px keeps the icon alone).
TEST(UiTouchControls, AnIconButtonShowsItsWordUnderTheIcon) {
    // Made first because the controls are built on its devices and virtual input and must not
    // outlive them.
    InputSystem input;
    TouchControls controls(input.devices(), input.virtualInput());
    controls.setScreenSize({1280, 720});
    controls.setLayout({{"Jump", TouchControls::Kind::Button, {1, 0}, {-200, 200}, 48, "Jump"}});
    controls.setVisible(true);
    PictureAtlas atlas({{"Touch Jump", PixelImage{4, 4, std::vector<uint8_t>(4 * 4 * 4, 255)}}});
    Painter2D painter{&font()};
    painter.setPictures(&atlas);
    painter.begin(1280, 720);
    UiRenderer::paintTouchControls(controls, painter);
    // Taken from the control as laid out, so the bounds below follow it. With y growing downward,
    // the word's band runs from 0.4 x 48 = 19.2 to 0.9 x 48 + 1 = 44.2 below the centre; a vertex
    // at the ring's edge, 48 below, is not counted.
    const TouchControls::Control& c = controls.controls().front();
    int icon = 0, word = 0, iconLow = 0;
    for (const PainterVertex& v : painter.vertices()) {
        if (v.radius == PainterVertex::kPictureRadius) {
            ++icon;
            iconLow += v.y > c.centre.y + c.radius * 0.4f ? 1 : 0;
        } else if (v.y > c.centre.y + c.radius * 0.4f && v.y <= c.centre.y + c.radius * 0.9f + 1) {
            ++word;
        }
    }
    EXPECT_GT(icon, 0) << "the icon";
    EXPECT_EQ(iconLow, 0) << "the icon keeps to the upper part";
    EXPECT_GT(word, 0) << "the word's glyphs under it";
}

}  // namespace
