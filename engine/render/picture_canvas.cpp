/*
 * Paints shapes and text into an RGBA image in memory. Each shape supplies a bounding box and a
 * distance function; a shared loop evaluates the distance at pixel centres, turns it into coverage
 * and blends the colour in. Text takes another path: glyph coverage is first gathered in a mask
 * the size of the picture, from which the outline and then the letters are blended. Alpha is
 * stored straight, not premultiplied, so blending divides by the resulting alpha. Later calls
 * paint over earlier ones, so call order matters.
 */
#include "engine/render/picture_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"

namespace engine {

namespace {

// Rounds to nearest, so 0.5 gives 128; values outside 0..1 are clamped first.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Projects p onto the segment and clamps to its ends: from (0, 0) to (10, 0), the point (13, 4)
// projects to t = 1.3, is held at 1 and lies 5 away. A segment of no length acts as a point.
float segmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).magnitude();
}

// Bilinear coverage of a single-channel atlas at texel coordinates (u, v).
float sampleAtlas(const Font& font, float u, float v) {
    const int w = font.atlasWidth(), h = font.atlasHeight();
    // Texel centres lie at +0.5, so u = 2.5 reads texel 2 alone and u = 3 mixes texels 2 and 3
    // equally.
    const float x = u - 0.5f, y = v - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        // Texels beyond the atlas count as empty, so glyphs at its border fade out.
        if (px < 0 || py < 0 || px >= w || py >= h) return 0.0f;
        return static_cast<float>(font.atlas()[static_cast<size_t>(py) * static_cast<size_t>(w) +
                                               static_cast<size_t>(px)]) /
               255.0f;
    };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

PictureCanvas::PictureCanvas(int width, int height) {
    image_.width = std::max(width, 1);
    image_.height = std::max(height, 1);
    image_.rgba.assign(static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) * 4, 0);
}

void PictureCanvas::fill(Color c) {
    const Color k = c.clamped();
    for (size_t i = 0; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = toByte(k.r);
        image_.rgba[i + 1] = toByte(k.g);
        image_.rgba[i + 2] = toByte(k.b);
        image_.rgba[i + 3] = toByte(k.a);
    }
}

void PictureCanvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const Color k = c.clamped();
    const float a = k.a * std::clamp(coverage, 0.0f, 1.0f);
    // Besides saving work, this keeps outA above zero for the division below.
    if (a <= 0) return;
    uint8_t* p = &image_.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image_.width) + static_cast<size_t>(x)) * 4];
    const float da = p[3] / 255.0f;
    const float outA = a + da * (1 - a);
    const auto mix = [&](uint8_t dst, float src) {
        // Weights both colours by their alpha, then divides it out again. Half-transparent white
        // over opaque black gives outA 1 and 128 a channel; over a fully transparent pixel the
        // source colour comes through unchanged.
        return toByte((src * a + dst / 255.0f * da * (1 - a)) / outA);
    };
    p[0] = mix(p[0], k.r);
    p[1] = mix(p[1], k.g);
    p[2] = mix(p[2], k.b);
    p[3] = toByte(outA);
}

// Coverage is 0.5 - distance: full from half a pixel inside the edge, 0.5 on it, none from half a
// pixel outside. The box is widened by a pixel so that this soft rim is not cut off, and clipped
// to the picture. The distance must be in pixels, or the edge becomes too soft or too hard.
template <class Distance>
void PictureCanvas::shade(float x0, float y0, float x1, float y1, Color c, Distance distance) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(image_.width, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(image_.height, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float d = distance(Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            blend(x, y, c, 0.5f - d);
        }
    }
}

void PictureCanvas::verticalGradient(Color top, Color bottom) {
    for (int y = 0; y < image_.height; ++y) {
        // Sampled at row centres: with 4 rows the shares are 0.125, 0.375, 0.625 and 0.875, so
        // neither end colour is reached exactly.
        const Color c = Color::lerp(top, bottom, (static_cast<float>(y) + 0.5f) / static_cast<float>(image_.height));
        for (int x = 0; x < image_.width; ++x) blend(x, y, c, 1);
    }
}

void PictureCanvas::roundedRect(float x, float y, float w, float h, float radius, Color c) {
    // Past half the shorter side the corner arcs would overlap, so the radius stops there.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const Vector2 centre{x + w * 0.5f, y + h * 0.5f}, half{w * 0.5f - r, h * 0.5f - r};
    shade(x, y, x + w, y + h, c, [&](Vector2 p) {
        // Folds the point into one quadrant and measures from the inner rectangle, which is the
        // shape shrunk by r. For 20 x 10 with r = 2, half is (8, 3); the middle of the right edge
        // gives q = (2, -3) and a distance of 2 + 0 - 2 = 0.
        const float qx = std::abs(p.x - centre.x) - half.x, qy = std::abs(p.y - centre.y) - half.y;
        const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.magnitude();
        // The second term is negative inside the inner rectangle, where the first is 0.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

void PictureCanvas::disc(float cx, float cy, float r, Color c) {
    shade(cx - r, cy - r, cx + r, cy + r, c, [&](Vector2 p) { return (p - Vector2{cx, cy}).magnitude() - r; });
}

void PictureCanvas::ring(float cx, float cy, float inner, float outer, Color c) {
    // Treats the ring as a circle of radius mid with thickness: radii 6 and 10 give mid 8 and half
    // 2, so a point 5 from the centre is 1 px outside.
    const float mid = (inner + outer) * 0.5f, half = (outer - inner) * 0.5f;
    shade(cx - outer, cy - outer, cx + outer, cy + outer, c,
          [&](Vector2 p) { return std::abs((p - Vector2{cx, cy}).magnitude() - mid) - half; });
}

void PictureCanvas::line(Vector2 a, Vector2 b, float width, Color c) {
    const float h = width * 0.5f;
    shade(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h, c,
          [&](Vector2 p) { return segmentDistance(p, a, b) - h; });
}

void PictureCanvas::polygon(const std::vector<Vector2>& corners, Color c) {
    if (corners.size() < 3) return;
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector2& v : corners) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    shade(x0, y0, x1, y1, c, [&](Vector2 p) {
        float nearest = 1e30f;
        bool inside = false;
        // j trails i by one and starts at the last corner, so the closing edge is included.
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vector2 a = corners[j], b = corners[i];
            nearest = std::min(nearest, segmentDistance(p, a, b));
            // Casts a ray towards +x and flips on each crossing. Comparing with > on both ends
            // counts a corner at exactly p's height once, and it rules out horizontal edges before
            // the division.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return inside ? -nearest : nearest;
    });
}

void PictureCanvas::text(const Font& font, std::string_view utf8, float cx, float cy, float size, Color c,
                         float outline, Color outlineColor) {
    const int w = image_.width, h = image_.height;
    // Gathering coverage first lets the whole line be blended once, so a translucent colour does
    // not build up where glyph boxes overlap.
    std::vector<float> mask(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const float left = cx - font.lineWidth(utf8, size) * 0.5f;
    // Centre the capital height on cy: roughly 0.72 of the pixel height for this kind of face.
    const float baseline = cy + size * 0.36f;
    const float aw = static_cast<float>(font.atlasWidth()), ah = static_cast<float>(font.atlasHeight());
    float pen = left;
    for (size_t at = 0; at < utf8.size();) {
        // nextCodePoint moves `at` past the character it reads; the loop has no other step.
        const GlyphQuad g = font.glyph(Font::nextCodePoint(utf8, at), size);
        const float gx0 = pen + g.x0, gy0 = baseline + g.y0, gx1 = pen + g.x1, gy1 = baseline + g.y1;
        for (int y = std::max(0, static_cast<int>(gy0)); y < std::min(h, static_cast<int>(std::ceil(gy1))); ++y) {
            for (int x = std::max(0, static_cast<int>(gx0)); x < std::min(w, static_cast<int>(std::ceil(gx1))); ++x) {
                // The pixel centre's share of the glyph box, carried over to the same share of its
                // atlas rectangle.
                const float tx = (static_cast<float>(x) + 0.5f - gx0) / (gx1 - gx0);
                const float ty = (static_cast<float>(y) + 0.5f - gy0) / (gy1 - gy0);
                const float u = (g.u0 + (g.u1 - g.u0) * tx) * aw, v = (g.v0 + (g.v1 - g.v0) * ty) * ah;
                float& m = mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                m = std::max(m, sampleAtlas(font, u, v));
            }
        }
        pen += g.advance;
    }
    const auto maskAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    if (outline > 0) {
        // The border is the glyphs' coverage spread over a disc of the outline's radius.
        const int reach = static_cast<int>(std::ceil(outline));
        // Runs before the letters, since the spread mask also covers the area beneath them; a
        // translucent text colour therefore shows the outline colour through.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float cover = 0;
                // Stops early once the pixel is fully covered, as more samples cannot raise the
                // maximum.
                for (int dy = -reach; dy <= reach && cover < 1; ++dy) {
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                        if (d > outline + 0.5f) continue;
                        // Fades over the last pixel of the radius: for an outline of 2, a sample
                        // 1.5 away counts fully and one 2 away counts half.
                        cover = std::max(cover, maskAt(x + dx, y + dy) * std::clamp(outline + 0.5f - d, 0.0f, 1.0f));
                    }
                }
                blend(x, y, outlineColor, cover);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) blend(x, y, c, maskAt(x, y));
    }
}

}  // namespace engine
