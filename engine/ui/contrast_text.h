#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace engine {

/// Keeps the Text on its entity readable on the pictures behind it: after each frame's work it
/// takes the last of `backgrounds` that is drawn (active and enabled) and writes dark letters
/// on a light picture, white ones on a dark picture. Brightness is the picture's colour as
/// drawn (clamped, times its control's tint), weighted as the eye sees it.
class ContrastText : public Behavior {
  public:
    static constexpr Color kDark{0.06f, 0.08f, 0.06f, 1};
    static constexpr Color kLight = Color::white();

    /// Behind the text, bottom first.
    std::vector<Handle<Image>> backgrounds;

    void onLateFrame() override;
    /// The letter colour for a picture of this colour.
    static Color letterColourOn(Color picture);
};

}  // namespace engine
