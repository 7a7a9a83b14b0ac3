#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

/// Where text sits inside its rectangle.
// clang-format off
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

/// A line or block of text drawn in its rectangle; font size in canvas units.
class Text : public Graphic {
  public:
    std::string text;
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Drawn with a dark outline round its letters, so it reads over any picture (sky, grass).
    bool outline = false;
};

}  // namespace engine
