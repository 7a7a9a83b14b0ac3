#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/ui/rect.h"

namespace engine {

/// The root of a screen layout. Layouts are authored in canvas units on a 1280 x 720 reference
/// screen; the canvas scales to the real screen by matching its height, so a 720-unit-tall
/// layout always fills the screen's height and a wider (or narrower) screen gets more (or
/// fewer) units across. Canvas units have their origin at the bottom-left with y up; screen
/// pixels have theirs at the top-left with y down, as windows and touch screens report them.
class Canvas : public Component {
  public:
    static constexpr Vector2 kReferenceSize{1280, 720};

    /// Canvases draw in ascending order (later ones on top); equal orders keep creation order.
    int sortingOrder = 0;
    /// Scales so the whole 1280 x 720 reference fits the screen: a screen narrower than 16:9
    /// gets more units up and down instead of fewer across (a layout of centred panels).
    bool fitWhole = false;

    /// Screen size in pixels, from the UiSystem (the reference size without one).
    Vector2 screenSize() const;
    /// Pixels per canvas unit: screen height / 720 (with fitWhole, at most screen width / 1280).
    float scale() const;
    /// The whole canvas in canvas units: (0, 0, screen width / scale, screen height / scale).
    Rect rect() const;
    Vector2 screenToCanvas(Vector2 pixels) const;
    Rect canvasToScreen(const Rect& units) const;
};

}  // namespace engine
