#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace engine {

class Font;
class PictureAtlas;
struct PictureRegion;

/// A rectangle in window pixels, y down from the top-left corner.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    /// True for a point inside or on the left or top edge (right and bottom edges are outside,
    /// so rectangles that touch never both claim a pixel).
    bool contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

/// How a text is set inside its rectangle.
struct TextStyle {
    /// Pixel height of the font.
    float size = 24;
    Color color = Color::white();
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    /// Breaks lines at spaces to stay inside the rectangle; '\n' always breaks.
    bool wrap = true;
};

/// One corner of a 2-D triangle. Shapes are coverage-tested in the fragment shader: `local` is
/// the pixel's offset from the shape's centre, `half` its half size, `radius` the corner
/// radius; a negative radius samples a texture at uv instead: kFontRadius the font atlas's
/// coverage, kPictureRadius the picture atlas's colour times the vertex colour.
struct PainterVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
    float localX, localY, halfW, halfH, radius;

    static constexpr float kFontRadius = -1;
    static constexpr float kPictureRadius = -2;

    /// What the fragment shader does for this vertex's triangle, read from `radius`.
    enum class Kind : uint8_t { Shape, Text, Picture };
    Kind kind() const { return radius < -1.5f ? Kind::Picture : radius < 0 ? Kind::Text : Kind::Shape; }
};

/// A stretch of painted vertices [first, first + count) of one kind, in painting order.
struct PainterRun {
    PainterVertex::Kind kind;
    size_t first, count;
    bool operator==(const PainterRun&) const = default;
};

/// Collects the 2-D drawing of a frame (panels, buttons, texts, reticles, fades) as triangles
/// in window pixels, in painting order; the renderer draws them in one pass over the scene.
/// Pure CPU work, so layout is testable without a window. Game thread.
class Painter2D {
public:
    /// `font` may be null: texts are then measured as empty and not drawn.
    explicit Painter2D(const Font* font = nullptr) : font_(font) {}
    void setFont(const Font* font) { font_ = font; }
    const Font* font() const { return font_; }
    /// The pictures images and overlays draw from (may be null: none are found).
    void setPictures(const PictureAtlas* pictures) { pictures_ = pictures; }
    /// The picture of that name in the atlas set; null without one.
    const PictureRegion* findPicture(std::string_view name) const;

    /// Starts a frame for a target of the given pixel size, dropping what was painted before.
    void begin(float width, float height);
    float width() const { return width_; }
    float height() const { return height_; }

    /// A filled rectangle with rounded corners (radius in pixels, limited to half the shorter
    /// side), colour clamped to 0..1. Nothing for an empty rectangle or a clear colour.
    void rect(const PixelRect& r, Color c, float cornerRadius = 0);
    /// A picture stretched over the rectangle, its colours times `tint` (clamped to 0..1).
    /// `shown` is the part of the picture drawn, as fractions (x, y, width, height) of it,
    /// so a partly filled image shows its picture cut, not squeezed.
    void picture(const PixelRect& r, const PictureRegion& region, Color tint, const PixelRect& shown = {0, 0, 1, 1});
    /// A rectangle's outline of the given thickness.
    void frame(const PixelRect& r, Color c, float thickness);
    /// Text laid out in the rectangle by the style. Returns the laid-out lines' bounding box
    /// (zero size when nothing was set).
    PixelRect text(const PixelRect& r, std::string_view utf8, const TextStyle& style);
    /// The same text over a dark ring round its letters (the letters stamped in 80 % black, at
    /// the text's own opacity, a few pixels off on every side and below), so it reads over any
    /// picture, sky or grass. Returns the letters' box as text() does.
    PixelRect outlinedText(const PixelRect& r, std::string_view utf8, const TextStyle& style);
    /// The lines a text breaks into in a box `maxWidth` wide (no limit when wrap is off).
    std::vector<std::string_view> breakLines(std::string_view utf8, float size, float maxWidth, bool wrap) const;

    const std::vector<PainterVertex>& vertices() const { return vertices_; }
    /// The vertices cut into runs of one kind each, in painting order: the renderer draws each
    /// run with a shader that does only that kind's work (a software rasteriser would pay for
    /// every kind's on every pixel of one shader that branches between them).
    const std::vector<PainterRun>& runs() const { return runs_; }

private:
    void quad(float x0, float y0, float x1, float y1, const PainterVertex& shape, float u0, float v0, float u1,
              float v1);

    const Font* font_;
    const PictureAtlas* pictures_ = nullptr;
    float width_ = 0, height_ = 0;
    std::vector<PainterVertex> vertices_;
    std::vector<PainterRun> runs_;
};

}  // namespace engine
