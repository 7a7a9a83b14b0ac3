#pragma once
#include "engine/core/math/vector3.h"

namespace engine {

/// An axis-aligned rectangle: x, y is its low corner (bottom-left in canvas units, top-left in
/// screen pixels), width and height are its extent.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    /// The far edges and the middle.
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    /// Edges included, so neighbouring rectangles leave no gap between them.
    constexpr bool contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
