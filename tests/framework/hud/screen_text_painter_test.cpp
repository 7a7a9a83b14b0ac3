#include "framework/hud/screen_text_painter.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/painter_2d.h"
#include "framework/hud/screen_text.h"

namespace {

class TextPaint : public ::testing::Test {
  protected:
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
        const engine::PixelRect r = fw::ScreenTextPainter::lineBox(corner, c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, c.box.x) << c.h;
        EXPECT_FLOAT_EQ(r.y, c.box.y) << c.h;
        EXPECT_FLOAT_EQ(r.width, c.box.width) << c.h;
        EXPECT_FLOAT_EQ(r.height, c.box.height) << c.h;
    }
    const fw::ScreenText& middle = add({0.5f, 0.5f}, {0, 0});
    EXPECT_FLOAT_EQ(fw::ScreenTextPainter::lineBox(middle, 1280, 720).x, 640);
    EXPECT_FLOAT_EQ(fw::ScreenTextPainter::lineBox(middle, 1280, 720).y, 360 - 28);
}

}  // namespace
