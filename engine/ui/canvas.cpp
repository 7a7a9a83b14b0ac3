#include "engine/ui/canvas.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"

namespace engine {

Vector2 Canvas::screenSize() const {
    const UiSystem* ui = runtime().getSystem<UiSystem>();
    return ui ? ui->screenSize() : kReferenceSize;
}

float Canvas::scale() const {
    return screenSize().y / kReferenceSize.y;
}

Rect Canvas::rect() const {
    return {0, 0, screenSize().x / scale(), kReferenceSize.y};
}

Vector2 Canvas::screenToCanvas(Vector2 pixels) const {
    const float s = scale();
    return {pixels.x / s, (screenSize().y - pixels.y) / s};
}

Rect Canvas::canvasToScreen(const Rect& units) const {
    const float s = scale();
    return {units.x * s, screenSize().y - units.yMax() * s, units.width * s, units.height * s};
}

}  // namespace engine
