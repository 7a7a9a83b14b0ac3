#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace fw {

/// A line of text drawn over the view at the normalised screen point of its entity's position,
/// shifted by `pixelOffset`. `color` is the text's material colour (what low-health warnings
/// tint). Enabled means drawn.
class ScreenText : public engine::Behavior {
public:
    std::string text;
    engine::Color color = engine::Color::white();
    /// Glyph height in pixels at a 720-pixel-high screen; the renderer scales it.
    float fontSize = 28;
    engine::Vector2 pixelOffset;
    /// Drawn over a dark ring round its letters, so the line reads over sky and grass alike.
    bool outline = true;
};

}  // namespace fw
