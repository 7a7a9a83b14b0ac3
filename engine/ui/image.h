#pragma once
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

/// How an image shows only a part of itself.
enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

/// A picture (by name; empty draws a plain rectangle of the colour) filling its rectangle,
/// its colours multiplied by the image's colour.
class Image : public Graphic {
  public:
    std::string sprite;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    /// Draws the picture at its own proportions, as large as fits and centred, instead of
    /// stretched over the whole rectangle.
    bool preserveAspect = false;
    /// A frame's edge, in the picture's pixels: with more than 0 the picture is drawn in nine
    /// parts, its corners at their own size times the canvas scale, its edges stretched along
    /// them and its middle both ways, so one small picture frames any rectangle (whole: the fill
    /// is not applied). 0: stretched.
    float sliceBorder = 0;

    /// Shown fraction 0..1 from the fill method's start (left, bottom, or twelve o'clock clockwise).
    float fillAmount() const { return fillAmount_; }
    /// Stored clamped to 0..1 (NaN as 0).
    void setFillAmount(float amount) {
        fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    }

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
