/*
 * Converts between screen pixels and canvas units, asking for the screen size on each call, so
 * nothing here needs updating when the screen changes.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"

namespace engine {

Vector2 Canvas::screenSize() const {
    const UiSystem* ui = runtime().getSystem<UiSystem>();
    return ui ? ui->screenSize() : kReferenceSize;
}

float Canvas::scale() const {
    const Vector2 screen = screenSize();
    const float byHeight = screen.y / kReferenceSize.y;
    return fitWhole ? std::min(byHeight, screen.x / kReferenceSize.x) : byHeight;
}

Rect Canvas::rect() const {
    const float s = scale();
    return {0, 0, screenSize().x / s, screenSize().y / s};
}

Vector2 Canvas::screenToCanvas(Vector2 pixels) const {
    const float s = scale();
    return {pixels.x / s, (screenSize().y - pixels.y) / s};
}

// The y axis flips, so the upper edge gives the pixel y: on 1920 x 1080, {0, 620, 100, 100}
// becomes {0, 0, 150, 150}.
Rect Canvas::canvasToScreen(const Rect& units) const {
    const float s = scale();
    return {units.x * s, screenSize().y - units.yMax() * s, units.width * s, units.height * s};
}

}  // namespace engine
