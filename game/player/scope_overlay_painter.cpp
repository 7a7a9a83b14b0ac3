#include "game/player/scope_overlay_painter.h"

#include "engine/core/runtime.h"
#include "engine/render/painter_2d.h"
#include "engine/render/picture_atlas.h"
#include "game/player/scope_view.h"

void ScopeOverlayPainter::paint(engine::Runtime& runtime, engine::Painter2D& painter) {
    const ScopeView* scope = runtime.findObjectOfType<ScopeView>();
    if (!scope || !scope->scopeShown()) return;
    const float w = painter.width(), h = painter.height();
    // The reticle stays on the aim (the view itself drifts with the sway); the lens a little
    // taller than the screen, so its round edge cuts the corners.
    const float side = h * 1.1f;
    const float x = (w - side) * 0.5f, y = (h - side) * 0.5f;
    const engine::Color black = engine::Color::black();
    painter.rect({0, 0, x + 1, h}, black);
    painter.rect({x + side - 1, 0, w - x - side + 1, h}, black);
    painter.rect({x, 0, side, y + 1}, black);
    painter.rect({x, y + side - 1, side, h - y - side + 1}, black);
    if (const engine::PictureRegion* picture = painter.findPicture("scope")) {
        painter.picture({x, y, side, side}, *picture, engine::Color::white());
    } else {
        painter.frame({x, y, side, side}, black, side * 0.15f);
    }
}
