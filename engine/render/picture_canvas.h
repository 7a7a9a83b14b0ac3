#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/render/pixel_image.h"

namespace engine {

class Font;

/// Draws anti-aliased shapes into an RGBA picture on the CPU: the build's picture generator
/// paints badges, signs and icons with it. Every shape is a signed distance (pixels, negative
/// inside) whose edge is blended over one pixel, composited source-over. Coordinates are
/// pixels, y down from the top-left corner; pixel centres sit at +0.5.
class PictureCanvas {
public:
    /// A transparent picture of the given size (at least 1 x 1).
    PictureCanvas(int width, int height);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const PixelImage& image() const { return image_; }
    PixelImage& image() { return image_; }

    /// Every pixel set to the colour (not blended).
    void fill(Color c);
    /// A vertical gradient over the whole picture, `top` to `bottom`, blended over what is there.
    void verticalGradient(Color top, Color bottom);
    /// A filled rectangle with corners rounded by `radius` pixels.
    void roundedRect(float x, float y, float w, float h, float radius, Color c);
    /// A disc of radius `r` round (cx, cy).
    void disc(float cx, float cy, float r, Color c);
    /// A ring between radii `inner` and `outer`.
    void ring(float cx, float cy, float inner, float outer, Color c);
    /// A stroke of `width` pixels from a to b with round ends.
    void line(Vector2 a, Vector2 b, float width, Color c);
    /// A filled polygon (any winding, even-odd rule), corners in order.
    void polygon(const std::vector<Vector2>& corners, Color c);
    /// One line of text centred on (cx, cy) at pixel height `size`, from the font's atlas;
    /// an `outline` wider than 0 first draws a border of that many pixels round the glyphs.
    void text(const Font& font, std::string_view utf8, float cx, float cy, float size, Color c,
              float outline = 0, Color outlineColor = Color::black());

    /// Blends one pixel (coverage 0..1) over what is there; outside the picture nothing.
    void blend(int x, int y, Color c, float coverage);

private:
    template <class Distance>
    void shade(float x0, float y0, float x1, float y1, Color c, Distance distance);

    PixelImage image_;
};

}  // namespace engine
