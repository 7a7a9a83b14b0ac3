/*
 * Puts the active UI elements into drawing order and routes pointer events to the controls under
 * them. The pointer functions just queue events; onInput works through them, and a control picked
 * on pointer down stays tied to that pointer id until the pointer is lifted, whatever lies under
 * it meanwhile. onRender stores the order and the cover that UiRenderer reads, while hit tests
 * build a fresh order and so follow changes made since the last frame.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// A parent goes in before its children, so children draw over it. An inactive entity cuts off its
// whole branch; one without a RectTransform is skipped but its children still count.
void collect(const Entity& e, std::vector<RectTransform*>& out) {
    if (!e.activeInHierarchy() || e.destroyed()) return;
    if (RectTransform* rt = e.getComponent<RectTransform>()) out.push_back(rt);
    for (const Transform* child : e.transform().children()) collect(child->entity(), out);
}

Selectable* enabledControl(const Entity& e) {
    for (Selectable* s : e.getComponents<Selectable>()) {
        if (s->enabled()) return s;
    }
    return nullptr;
}

bool catchesPointers(const Entity& e) {
    if (enabledControl(e)) return true;
    const auto graphics = e.getComponents<Graphic>();
    return std::any_of(graphics.begin(), graphics.end(),
                       [](Graphic* g) { return g->enabled() && g->raycastTarget; });
}

// The point in the canvas units of the element's own canvas.
Vector2 canvasPoint(const Selectable& s, Vector2 screenPoint) {
    const Canvas* c = s.entity().getComponentInParent<Canvas>();
    return c ? c->screenToCanvas(screenPoint)
             : Vector2{screenPoint.x, Canvas::kReferenceSize.y - screenPoint.y};
}

}  // namespace

void UiSystem::setScreenSize(Vector2 pixels) {
    // A size under one pixel, or NaN, is ignored and the last size stays.
    if (pixels.x >= 1 && pixels.y >= 1) screenSize_ = pixels;
}

void UiSystem::orderInto(std::vector<Canvas*>& roots, std::vector<RectTransform*>& out) const {
    roots.clear();
    out.clear();
    // Each root goes in after those of its sorting order or lower: a stable sort as they come,
    // without the buffer std::stable_sort would take every frame.
    runtime_.objectsOfType<Canvas>().forEach([&roots](Canvas& c) {
        const Transform* parent = c.transform().parent();
        // A nested canvas is already collected through its parent's tree; as a root too it would
        // be drawn twice.
        const bool nested = parent && parent->entity().getComponentInParent<Canvas>();
        if (nested || !c.isActiveAndEnabled()) return;
        const auto at = std::upper_bound(roots.begin(), roots.end(), c.sortingOrder,
                                         [](int order, const Canvas* r) { return order < r->sortingOrder; });
        roots.insert(at, &c);
    });
    for (const Canvas* c : roots) collect(c->entity(), out);
}

std::vector<RectTransform*> UiSystem::drawOrder() const {
    std::vector<Canvas*> roots;
    std::vector<RectTransform*> out;
    orderInto(roots, out);
    return out;
}

const RectTransform* UiSystem::topmostCover() const {
    return coverIn(drawOrder());
}

const RectTransform* UiSystem::coverIn(const std::vector<RectTransform*>& order) const {
    const RectTransform* cover = nullptr;
    for (const RectTransform* rt : order) {
        const Image* image = rt->entity().getComponent<Image>();
        if (!image || !image->enabled() || image->drawColor().a < 0.5f) continue;
        const Rect r = rt->screenRect();
        // No break: a later match overwrites an earlier one, so the topmost cover is returned.
        if (r.x <= 0 && r.y <= 0 && r.xMax() >= screenSize_.x && r.yMax() >= screenSize_.y) cover = rt;
    }
    return cover;
}

RectTransform* UiSystem::raycast(Vector2 screenPoint) const {
    const std::vector<RectTransform*> order = drawOrder();
    // Backwards, so what is drawn on top is tried first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (catchesPointers((*it)->entity()) && (*it)->screenRect().contains(screenPoint)) return *it;
    }
    return nullptr;
}

Selectable* UiSystem::hitTest(Vector2 screenPoint) const {
    const RectTransform* hit = raycast(screenPoint);
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        // The climb lets a press on a label reach its button. It ends at the first enabled control
        // even when that is not interactive, so a greyed-out button swallows the press instead of
        // passing it to a parent.
        if (Selectable* s = enabledControl(t->entity())) return s->isInteractive() ? s : nullptr;
    }
    return nullptr;
}

void UiSystem::pointerDown(int pointerId, Vector2 screenPoint) {
    queue_.push_back({PointerPhase::Down, pointerId, screenPoint});
}
void UiSystem::pointerMove(int pointerId, Vector2 screenPoint) {
    queue_.push_back({PointerPhase::Move, pointerId, screenPoint});
}
void UiSystem::pointerUp(int pointerId, Vector2 screenPoint) {
    queue_.push_back({PointerPhase::Up, pointerId, screenPoint});
}

void UiSystem::handle(const PointerEvent& e) {
    if (e.phase == PointerPhase::Down) {
        Selectable* s = hitTest(e.point);
        // A miss is stored too: a pointer that went down on nothing and slides onto a button does
        // not press it.
        held_[e.pointerId] = s;
        if (s) s->pointerDown(canvasPoint(*s, e.point));
        return;
    }
    auto it = held_.find(e.pointerId);
    if (it == held_.end()) return;
    Selectable* s = it->second.get();
    // Erased after s is read from the entry, and before the control's hook runs.
    if (e.phase == PointerPhase::Up) held_.erase(it);
    if (!s) return;
    // Over the control (or a part of it) and not covered by something drawn above it.
    const bool inside = hitTest(e.point) == s;
    if (e.phase == PointerPhase::Move) {
        s->pointerDrag(canvasPoint(*s, e.point), inside);
    } else {
        s->pointerUp(canvasPoint(*s, e.point), inside);
    }
}

void UiSystem::onRender(Runtime&) {
    orderInto(frameRoots_, frameOrder_);
    frameCover_ = coverIn(frameOrder_);
    frameCovered_ = frameCover_ != nullptr;
}

void UiSystem::onSceneUnload(Runtime&) {
    // These are plain pointers to the scene's elements, so they are dropped before they can
    // outlive them.
    frameOrder_.clear();
    frameCover_ = nullptr;
    frameCovered_ = false;
}

void UiSystem::onInput(Runtime&) {
    // Handlers may queue more (a test feeding pointers from a binding): take the batch first.
    std::vector<PointerEvent> batch;
    // The swap empties queue_, so events queued by a handler wait for the next onInput.
    batch.swap(queue_);
    for (const PointerEvent& e : batch) handle(e);
}

}  // namespace engine
