#pragma once
#include "engine/core/component.h"
#include "engine/core/math/color.h"

namespace engine {

/// Something a UI element draws (an image, a text). Disabling it hides it and stops it from
/// catching pointers; its children are unaffected.
class Graphic : public Component {
  public:
    /// Stored as given: scenes may write channels above 1 (e.g. 255); drawing clamps.
    Color color = Color::white();
    /// Catches pointers: a pointer over it reaches the control it belongs to (itself or a parent)
    /// and nothing drawn beneath it.
    bool raycastTarget = true;

    /// The colour to draw with: every channel clamped to 0..1.
    Color drawColor() const { return color.clamped(); }
};

}  // namespace engine
