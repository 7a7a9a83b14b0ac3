#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

/// Places a UI element inside the rectangle of its nearest parent element (or of its canvas).
/// The anchors are fractions of the parent (0, 0 bottom-left to 1, 1 top-right): equal anchors
/// pin a point, apart they stretch. The element's size is the anchors' span plus sizeDelta;
/// its pivot (fractions of itself) sits at the anchors' pivot point plus anchoredPosition.
/// All in canvas units.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    /// The nearest canvas on this entity or above it, or nullptr.
    Canvas* canvas() const;
    /// The resolved rectangle in canvas units. An element on a canvas's own entity is the whole
    /// canvas; one with no canvas above resolves on a bare 1280 x 720 reference canvas.
    Rect rect() const;
    /// The rectangle in screen pixels (top-left origin, y down).
    Rect screenRect() const;

  private:
    Rect parentRect() const;
};

}  // namespace engine
