#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace fw {

/// A rectangle in screen pixels, relative to the overlay's anchor point.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

/// A picture drawn over the view: the crosshair, the hit marker, the fades. It sits at the
/// normalised screen point given by its entity's position (x and y in 0..1, (0.5, 0.5) the
/// centre); its pixel rectangle is laid out around that point. Enabled means drawn. A zero-sized
/// rectangle with `fullScreen` set covers the whole screen (fades).
class ScreenOverlay : public engine::Behavior {
public:
    /// Picture asset name; empty draws a plain rectangle of the colour.
    std::string texture;
    /// Tint; the renderer clamps it to 0..1 when drawing.
    engine::Color color = engine::Color::white();
    PixelRect pixelInset;
    bool fullScreen = false;

    /// The normalised screen point the overlay is anchored at (its entity's x and y).
    engine::Vector2 screenPosition() const;
    /// The rectangle in pixels on a screen of that size, origin at the bottom left.
    PixelRect screenRect(float screenWidth, float screenHeight) const;
};

}  // namespace fw
