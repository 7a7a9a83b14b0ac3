/*
 * Lays out and draws the on-screen text lines. lineBox converts the bottom-up anchor into a
 * painter box, and paint sets the matching style; both scale by screen height over 720, so box and
 * glyphs must change together.
 */
#include "framework/hud/screen_text_painter.h"

#include "engine/core/runtime.h"
#include "engine/render/painter_2d.h"
#include "framework/hud/screen_text.h"

namespace fw {

namespace {

constexpr float kReferenceHeight = 720;

}  // namespace

engine::PixelRect ScreenTextPainter::lineBox(const ScreenText& text, float w, float h) {
    const float scale = h / kReferenceHeight;
    const engine::Vector3 anchor = text.transform().position();
    const float size = text.fontSize * scale;
    // The anchor follows the screen width, but the offset scales by height like the glyphs, so it
    // keeps its proportion to them.
    const float x = anchor.x * w + text.pixelOffset.x * scale;
    // The anchor counts up from the bottom; the painter down from the top.
    const float top = h - (anchor.y * h + text.pixelOffset.y * scale) - size;
    // Anchor y 0.5, no offset and size 28 on a 720-pixel-high screen give a top of 332. The width
    // runs to the right screen edge.
    return {x, top, w - x, size * 1.4f};
}

void ScreenTextPainter::paint(engine::Runtime& runtime, engine::Painter2D& painter) {
    const float w = painter.width(), h = painter.height();
    runtime.objectsOfType<ScreenText>().forEach([&](const ScreenText& t) {
        if (!t.enabled() || t.text.empty()) return;
        engine::TextStyle style;
        style.size = t.fontSize * h / kReferenceHeight;
        style.color = t.color.clamped();
        style.wrap = false;
        if (t.outline) {
            painter.outlinedText(lineBox(t, w, h), t.text, style);
        } else {
            painter.text(lineBox(t, w, h), t.text, style);
        }
    });
}

}  // namespace fw
