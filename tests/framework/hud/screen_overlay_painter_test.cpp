/*
 * Paints overlays into a 1280 by 720 painter and inspects the raw vertices, whose y counts down
 * from the top while insets count up from the bottom. Helpers create overlays and run one paint
 * pass; the tests then check position, colour, vertex count and the shape chosen from a texture
 * name.
 */
#include "framework/hud/screen_overlay_painter.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/painter_2d.h"
#include "framework/hud/screen_overlay.h"

namespace {

class OverlayPaint : public ::testing::Test {
  protected:
    // The position is a share of the screen, with 0.5 the middle, and the inset is in pixels from
    // there. The entity takes the texture's name.
    fw::ScreenOverlay& add(const char* texture, engine::Vector2 at, fw::PixelRect inset, bool full = false) {
        engine::Entity& e = runtime.createEntity(texture);
        e.transform().setPosition({at.x, at.y, 0});
        return e.addComponentWith<fw::ScreenOverlay>([&](fw::ScreenOverlay& o) {
            o.texture = texture;
            o.pixelInset = inset;
            o.fullScreen = full;
        });
    }
    engine::Painter2D& paint() {
        painter.begin(1280, 720);
        fw::ScreenOverlayPainter::paint(runtime, painter);
        return painter;
    }
    engine::Runtime runtime;
    engine::Painter2D painter;
};

TEST_F(OverlayPaint, AFadeCoversTheScreenInItsClampedColour) {
    // Red 3 is beyond the range and clamps to 255; alpha 0.5 becomes 127.5, rounded to 128.
    add("", {0, 0}, {}, true).color = {3, 0, 0, 0.5f};
    const auto& v = paint().vertices();
    // One rectangle is two triangles, six vertices, with the first at the top left and the third
    // at the bottom right.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[0].y, 0);
    EXPECT_EQ(v[2].x, 1280);
    EXPECT_EQ(v[2].y, 720);
    EXPECT_EQ(v[0].r, 255);
    EXPECT_EQ(v[0].a, 128);
}

TEST_F(OverlayPaint, ShapesSitAtTheirAnchorMeasuredFromTheBottom) {
    // A 40 x 40 crosshair centred on the screen, and a plain box 100 pixels up from the bottom.
    add("crosshair", {0.5f, 0.5f}, {-20, -20, 40, 40});
    // Added second, so its vertices follow the crosshair's 24 and start at index 24 below.
    add("box", {0, 0}, {10, 100, 50, 30});
    const auto& v = paint().vertices();
    ASSERT_EQ(v.size(), 5u * 6u) << "four arms and the box";
    float left = 1e9f, right = -1e9f;
    // Four arms of six vertices each; the inset runs from 620 to 660, so their extremes must
    // centre on 640.
    for (size_t i = 0; i < 24; ++i) {
        left = std::min(left, v[i].x);
        right = std::max(right, v[i].x);
    }
    EXPECT_FLOAT_EQ((left + right) / 2, 640);
    // The top edge of the box: 100 up from the bottom plus its height of 30 gives y = 590.
    EXPECT_FLOAT_EQ(v[24].y, 720 - 100 - 30);
}

TEST_F(OverlayPaint, DisabledOverlaysAreNotDrawnAndNamesPickShapes) {
    add("", {0, 0}, {}, true).setEnabled(false);
    EXPECT_TRUE(paint().vertices().empty());
    EXPECT_EQ(fw::ScreenOverlayPainter::shapeOf("hitmarker"), fw::ScreenOverlayPainter::Shape::HitMarker);
    EXPECT_EQ(fw::ScreenOverlayPainter::shapeOf("reticle"), fw::ScreenOverlayPainter::Shape::Cross);
    EXPECT_EQ(fw::ScreenOverlayPainter::shapeOf("PainTexture"), fw::ScreenOverlayPainter::Shape::Fill);
    // The player's reticles by their names: the aim and pickup ones a cross, the hit one ticks.
    EXPECT_EQ(fw::ScreenOverlayPainter::shapeOf("reticle_aim"), fw::ScreenOverlayPainter::Shape::Cross);
    EXPECT_EQ(fw::ScreenOverlayPainter::shapeOf("reticle_pickup"), fw::ScreenOverlayPainter::Shape::Cross);
    EXPECT_EQ(fw::ScreenOverlayPainter::shapeOf("reticle_hit"), fw::ScreenOverlayPainter::Shape::HitMarker);
    EXPECT_EQ(fw::ScreenOverlayPainter::shapeOf("pain"), fw::ScreenOverlayPainter::Shape::Fill);
}

}  // namespace
