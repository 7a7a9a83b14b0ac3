/*
 * Covers where a line of screen text is placed and what is drawn for it. Placement is checked on
 * the box alone, without a font, at two screen heights. Drawing loads a real font and compares
 * vertex counts and the first vertex's colour with and without the dark ring.
 */
#include "framework/hud/screen_text_painter.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/font.h"
#include "engine/render/painter_2d.h"
#include "framework/hud/screen_text.h"

namespace {

class TextPaint : public ::testing::Test {
  protected:
    // The anchor is a share of the screen and the offset is in pixels at the 720 reference height,
    // counted up from the bottom.
    fw::ScreenText& add(engine::Vector2 at, engine::Vector2 offset, const char* text = "Health 100") {
        engine::Entity& e = runtime.createEntity(text);
        e.transform().setPosition({at.x, at.y, 0});
        return e.addComponentWith<fw::ScreenText>([&](fw::ScreenText& t) {
            t.text = text;
            t.pixelOffset = offset;
        });
    }
    engine::Runtime runtime;
};

TEST_F(TextPaint, ALineSitsAtItsAnchorMovedByItsOffsetCountedFromTheBottom) {
    const fw::ScreenText& corner = add({0, 0}, {24, 150});
    struct Case {
        float w, h;
        engine::PixelRect box;
    };
    // At the reference height offsets and size are as given; twice as high, they double.
    const Case cases[] = {{1280, 720, {24, 720 - 150 - 28, 1280 - 24, 28 * 1.4f}},
                          {2560, 1440, {48, 1440 - 300 - 56, 2560 - 48, 56 * 1.4f}}};
    for (const Case& c : cases) {
        // For 1280 by 720 the top is 720 - 150 - 28 = 542, the height 28 * 1.4 = 39.2, and the
        // width runs from the offset to the right edge, 1256.
        const engine::PixelRect r = fw::ScreenTextPainter::lineBox(corner, c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, c.box.x) << c.h;
        EXPECT_FLOAT_EQ(r.y, c.box.y) << c.h;
        EXPECT_FLOAT_EQ(r.width, c.box.width) << c.h;
        EXPECT_FLOAT_EQ(r.height, c.box.height) << c.h;
    }
    const fw::ScreenText& middle = add({0.5f, 0.5f}, {0, 0});
    EXPECT_FLOAT_EQ(fw::ScreenTextPainter::lineBox(middle, 1280, 720).x, 640);
    // With no offset the line stands on its anchor, so its top is one text size of 28 above the
    // middle, at 332.
    EXPECT_FLOAT_EQ(fw::ScreenTextPainter::lineBox(middle, 1280, 720).y, 360 - 28);
}

// Over the world a line carries its dark ring unless told not to; the ring fades with it.
TEST_F(TextPaint, ALineOverTheWorldIsOutlinedUnlessToldNot) {
    const auto font = engine::Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    fw::ScreenText& line = add({0, 0}, {24, 190}, "Find the deer");
    engine::Painter2D painter(font.get());
    // Hands back a copy of the vertices, so a result stays valid when the painter begins again.
    auto paint = [&] {
        painter.begin(1280, 720);
        fw::ScreenTextPainter::paint(runtime, painter);
        return painter.vertices();
    };
    line.outline = false;
    // The count without a ring is the baseline, so the table does not depend on how many glyphs
    // the text has.
    const size_t letters = paint().size();
    ASSERT_GT(letters, 0u);
    struct Case {
        bool outline;
        float alpha;
        size_t vertices;
        uint8_t firstRed, firstAlpha;
    };
    // With the ring the count is six times the letters, and the ring comes first, so vertex 0
    // turns from white to black. Its alpha is 204 for an opaque line and half that, 102, at line
    // alpha 0.5.
    const Case cases[] = {{false, 1, letters, 255, 255}, {true, 1, letters * 6, 0, 204}, {true, 0.5f, letters * 6, 0, 102}};
    for (const Case& c : cases) {
        line.outline = c.outline;
        line.color.a = c.alpha;
        const auto v = paint();
        ASSERT_EQ(v.size(), c.vertices) << c.outline << " " << c.alpha;
        EXPECT_EQ(v[0].r, c.firstRed) << c.outline << " " << c.alpha;
        EXPECT_EQ(v[0].a, c.firstAlpha) << c.outline << " " << c.alpha;
    }
}

}  // namespace
