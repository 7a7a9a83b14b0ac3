/*
 * Turns rectangles, pictures and text into one list of triangles, six vertices to a quad, while
 * recording where the kind of drawing changes. Every public drawing call ends in quad(), which
 * keeps the vertex list and the runs in step. Text is first broken into lines, then placed line by
 * line and glyph by glyph from the font's measures. begin() must come before a frame's painting,
 * since it empties both lists.
 */
#include "engine/render/painter_2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/font.h"
#include "engine/render/picture_atlas.h"

namespace engine {

namespace {

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Holds what a quad's four corners share; the zeros for position, uv and local offset are filled
// in by quad().
PainterVertex shapeOf(Color c, float halfW, float halfH, float radius) {
    const Color k = c.clamped();
    return {0, 0, 0, 0, toByte(k.r), toByte(k.g), toByte(k.b), toByte(k.a), 0, 0, halfW, halfH, radius};
}

}  // namespace

void Painter2D::begin(float width, float height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    runs_.clear();
}

void Painter2D::quad(float x0, float y0, float x1, float y1, const PainterVertex& shape, float u0, float v0,
                     float u1, float v1) {
    // Local offsets run from the centre, so a 40 x 10 quad has corners at -20..20 and -5..5,
    // matching the half sizes rect() passes.
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const auto corner = [&](float x, float y, float u, float v) {
        PainterVertex p = shape;
        p.x = x;
        p.y = y;
        p.u = u;
        p.v = v;
        p.localX = x - cx;
        p.localY = y - cy;
        return p;
    };
    const PainterVertex a = corner(x0, y0, u0, v0), b = corner(x1, y0, u1, v0), c = corner(x1, y1, u1, v1),
                        d = corner(x0, y1, u0, v1);
    // Only a change of kind opens a run, so order is kept: shape, shape, text, shape gives three
    // runs of 12, 6 and 6 vertices.
    if (runs_.empty() || runs_.back().kind != shape.kind()) runs_.push_back({shape.kind(), vertices_.size(), 0});
    runs_.back().count += 6;
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void Painter2D::rect(const PixelRect& r, Color c, float cornerRadius) {
    if (r.width <= 0 || r.height <= 0 || c.clamped().a <= 0) return;
    // The lower limit matters as much as the upper: a negative radius would mark the vertices as
    // text or picture. A 40 x 10 rectangle allows at most 5.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
    quad(r.x, r.y, r.x + r.width, r.y + r.height, shapeOf(c, r.width * 0.5f, r.height * 0.5f, radius), 0, 0, 0, 0);
}

const PictureRegion* Painter2D::findPicture(std::string_view name) const {
    return pictures_ && !name.empty() ? pictures_->find(name) : nullptr;
}

void Painter2D::picture(const PixelRect& r, const PictureRegion& region, Color tint, const PixelRect& shown) {
    if (r.width <= 0 || r.height <= 0 || tint.clamped().a <= 0) return;
    const float du = region.u1 - region.u0, dv = region.v1 - region.v0;
    // `shown` is scaled into the region's own span: for a region with u from 0.2 to 0.6, showing x
    // 0, width 0.5 samples 0.2 to 0.4.
    const float u0 = region.u0 + du * shown.x, v0 = region.v0 + dv * shown.y;
    quad(r.x, r.y, r.x + r.width, r.y + r.height, shapeOf(tint, 0, 0, PainterVertex::kPictureRadius), u0, v0,
         u0 + du * shown.width, v0 + dv * shown.height);
}

void Painter2D::frame(const PixelRect& r, Color c, float t) {
    rect({r.x, r.y, r.width, t}, c);
    rect({r.x, r.y + r.height - t, r.width, t}, c);
    // The side bars stop short of the top and bottom ones, so a translucent colour isn't blended
    // twice at the corners.
    rect({r.x, r.y + t, t, r.height - 2 * t}, c);
    rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, c);
}

std::vector<std::string_view> Painter2D::breakLines(std::string_view text, float size, float maxWidth,
                                                    bool wrap) const {
    std::vector<std::string_view> lines;
    if (!font_) return lines;
    size_t start = 0;
    // Running up to and including the end gives a trailing newline its empty last line: "a\n"
    // yields "a" and "". The views point into `text`, which must outlive them.
    while (start <= text.size()) {
        const size_t newline = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, newline - start);
        while (wrap && font_->lineWidth(paragraph, size) > maxWidth) {
            // Break at the last space that fits; a single word too long for the box stays whole.
            size_t cut = std::string_view::npos;
            for (size_t space = paragraph.find(' '); space != std::string_view::npos; space = paragraph.find(' ', space + 1)) {
                if (font_->lineWidth(paragraph.substr(0, space), size) > maxWidth) break;
                cut = space;
            }
            if (cut == std::string_view::npos) break;
            lines.push_back(paragraph.substr(0, cut));
            // The space at the break is dropped, belonging to neither line.
            paragraph = paragraph.substr(cut + 1);
        }
        lines.push_back(paragraph);
        start = newline + 1;
    }
    return lines;
}

PixelRect Painter2D::outlinedText(const PixelRect& r, std::string_view utf8, const TextStyle& style) {
    TextStyle ring = style;
    ring.color = Color{0, 0, 0, 0.8f * style.color.a};
    // Wide enough to stand out round a glyph's strokes at any size, never under a pixel.
    const float d = std::max(1.0f, style.size * 0.06f);
    // The copies go in before the letters so that these lie on top. At size 24, d is 1.44 pixels,
    // and the last copy sits about 2 pixels straight down.
    for (const auto& [dx, dy] : {std::pair{-d, -d}, {d, -d}, {-d, d}, {d, d}, {0.0f, d * 1.4f}}) {
        text({r.x + dx, r.y + dy, r.width, r.height}, utf8, ring);
    }
    return text(r, utf8, style);
}

PixelRect Painter2D::text(const PixelRect& r, std::string_view utf8, const TextStyle& style) {
    if (!font_ || utf8.empty() || style.size <= 0) return {r.x, r.y, 0, 0};
    const auto lines = breakLines(utf8, style.size, r.width, style.wrap);
    const float lineHeight = font_->lineHeight(style.size);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Negative when the lines are taller than the rectangle: middle alignment then spills over
    // both edges equally, bottom alignment over the top.
    const float slack = r.height - blockHeight;
    const float top = r.y + (style.alignV == TextAlignV::Top      ? 0
                             : style.alignV == TextAlignV::Middle ? slack * 0.5f
                                                                  : slack);
    const PainterVertex shape = shapeOf(style.color, 0, 0, PainterVertex::kFontRadius);
    // Starts with its left side at the far right and `right` at the far left, so the lines' own
    // extents pull both into place.
    PixelRect box{r.x + r.width, top, 0, blockHeight};
    float right = r.x;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = font_->lineWidth(lines[i], style.size);
        const float share = style.alignH == TextAlignH::Left ? 0 : style.alignH == TextAlignH::Center ? 0.5f : 1.0f;
        float pen = r.x + (r.width - width) * share;
        box.x = std::min(box.x, pen);
        right = std::max(right, pen + width);
        const float baseline = top + lineHeight * static_cast<float>(i) + font_->ascent(style.size);
        // No step in the loop header: nextCodePoint moves `at` past the bytes it reads.
        for (size_t at = 0; at < lines[i].size();) {
            const GlyphQuad g = font_->glyph(Font::nextCodePoint(lines[i], at), style.size);
            // A glyph without width, such as a space, adds no quad but still advances the pen.
            if (g.x1 > g.x0) quad(pen + g.x0, baseline + g.y0, pen + g.x1, baseline + g.y1, shape, g.u0, g.v0, g.u1, g.v1);
            pen += g.advance;
        }
    }
    box.width = std::max(0.0f, right - box.x);
    return box;
}

}  // namespace engine
