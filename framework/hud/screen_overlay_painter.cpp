/*
 * Draws overlays as pictures where the painter has one, and as simple shapes otherwise. For each
 * overlay, paint flips the rectangle to the painter's axes, clamps the colour and derives a shape
 * from the texture name. That shape also decides what is left out when reticles are off, so it is
 * worked out before the picture lookup.
 */
#include "framework/hud/screen_overlay_painter.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/painter_2d.h"
#include "engine/render/picture_atlas.h"
#include "framework/hud/screen_overlay.h"

namespace fw {

namespace {

struct Named {
    std::string_view texture;
    ScreenOverlayPainter::Shape shape;
};
// Matched as name prefixes, first match wins: "reticle_hit" is the hit marker's, every other
// "reticle_..." (aim, pickup, swap) a cross.
constexpr Named kShapes[] = {{"reticle_hit", ScreenOverlayPainter::Shape::HitMarker},
                             {"hitmarker", ScreenOverlayPainter::Shape::HitMarker},
                             {"crosshair", ScreenOverlayPainter::Shape::Cross},
                             {"reticle", ScreenOverlayPainter::Shape::Cross},
                             {"dot", ScreenOverlayPainter::Shape::Dot}};

// Four bars that stop short of the centre: in a 100 by 100 rectangle they are 8 thick, start 20
// from the centre and are 30 long.
void cross(engine::Painter2D& p, const engine::PixelRect& r, engine::Color c) {
    // Below 25 pixels on the shorter side, 8 percent would be thinner than 2 pixels, so the
    // minimum takes over.
    const float t = std::max(2.0f, std::min(r.width, r.height) * 0.08f);
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2, gap = std::min(r.width, r.height) * 0.2f;
    p.rect({r.x, cy - t / 2, r.width / 2 - gap, t}, c);
    p.rect({cx + gap, cy - t / 2, r.width / 2 - gap, t}, c);
    p.rect({cx - t / 2, r.y, t, r.height / 2 - gap}, c);
    p.rect({cx - t / 2, cy + gap, t, r.height / 2 - gap}, c);
}

// Diagonal ticks from small squares stepped along each diagonal: the painter draws
// axis-aligned shapes only.
void hitMarker(engine::Painter2D& p, const engine::PixelRect& r, engine::Color c) {
    const float t = std::max(2.0f, std::min(r.width, r.height) * 0.09f);
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            // Steps outward from a quarter of the size. At 100 by 100 the squares are 9 wide and 5
            // apart on both axes, so they overlap into an unbroken tick.
            for (float f = 0.25f; f <= 0.5f; f += 0.05f) {
                p.rect({cx + sx * f * r.width - t / 2, cy + sy * f * r.height - t / 2, t, t}, c);
            }
        }
    }
}

}  // namespace

ScreenOverlayPainter::Shape ScreenOverlayPainter::shapeOf(std::string_view texture) {
    for (const Named& n : kShapes) {
        // The match is case-sensitive, and a name that fits no prefix becomes a fill.
        if (texture.starts_with(n.texture)) return n.shape;
    }
    return Shape::Fill;
}

void ScreenOverlayPainter::paint(engine::Runtime& runtime, engine::Painter2D& painter, bool reticles) {
    const float w = painter.width(), h = painter.height();
    runtime.objectsOfType<ScreenOverlay>().forEach([&](const ScreenOverlay& o) {
        if (!o.enabled()) return;
        // On a 720-pixel-high screen, a bottom-up y of 100 with height 50 becomes a top of 570.
        const PixelRect bottomUp = o.screenRect(w, h);
        // The overlay counts from the bottom; the painter from the top.
        const engine::PixelRect r{bottomUp.x, h - bottomUp.y - bottomUp.height, bottomUp.width,
                                  bottomUp.height};
        const engine::Color c = o.color.clamped();
        const Shape shape = shapeOf(o.texture);
        // Goes by the name's shape, so a reticle that has a picture is left out as well.
        if (!reticles && shape != Shape::Fill) return;
        if (const engine::PictureRegion* picture = painter.findPicture(o.texture)) {
            painter.picture(r, *picture, c);
            // Leaves only this overlay's callback; the loop goes on to the next one.
            return;
        }
        switch (shape) {
            case Shape::Cross:
                cross(painter, r, c);
                break;
            case Shape::HitMarker:
                hitMarker(painter, r, c);
                break;
            case Shape::Dot:
                // Half the shorter side as the corner radius turns a square into a circle.
                painter.rect(r, c, std::min(r.width, r.height) / 2);
                break;
            case Shape::Fill:
                painter.rect(r, c);
                break;
        }
    });
}

}  // namespace fw
