/*
 * Works out an element's rectangle by climbing the hierarchy: rect() needs parentRect(), which
 * calls rect() on the nearest ancestor with a Canvas or RectTransform, until a canvas or the bare
 * reference screen ends the chain. Nothing is cached, so a change to a parent counts at the next
 * call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/entity.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

constexpr Rect kBareCanvas{0, 0, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y};

}  // namespace

Canvas* RectTransform::canvas() const {
    return entity().getComponentInParent<Canvas>();
}

// Entities without an element in between are passed through, so plain grouping objects
// do not break a layout.
Rect RectTransform::parentRect() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (const Canvas* c = t->entity().getComponent<Canvas>()) return c->rect();
        if (const RectTransform* r = t->entity().getComponent<RectTransform>()) return r->rect();
    }
    return kBareCanvas;
}

Rect RectTransform::rect() const {
    if (const Canvas* c = entity().getComponent<Canvas>()) return c->rect();
    const Rect p = parentRect();
    const float minX = p.x + anchorMin.x * p.width, maxX = p.x + anchorMax.x * p.width;
    const float minY = p.y + anchorMin.y * p.height, maxY = p.y + anchorMax.y * p.height;
    const float width = maxX - minX + sizeDelta.x;
    const float height = maxY - minY + sizeDelta.y;
    // With anchors and pivot at 0.5, sizeDelta 200 x 100 and no offset in a 1280 x 720 parent, the
    // pivot lands at (640, 360) and the result is {540, 310, 200, 100}.
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

Rect RectTransform::screenRect() const {
    const Rect r = rect();
    if (const Canvas* c = canvas()) return c->canvasToScreen(r);
    return {r.x, kBareCanvas.height - r.yMax(), r.width, r.height};
}

}  // namespace engine
