#pragma once
#include <cstdint>
#include <vector>

namespace engine {

/// Where one glyph lies in a font's atlas (texels, level 0) and how it sits on the pen: offsets
/// in pixels of its baked size, y down from the baseline.
struct FontGlyph {
    uint32_t codePoint = 0;
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0, advance = 0;
};

/// The glyphs rasterised at one pixel size, sorted by code point.
struct FontSize {
    float size = 0;
    std::vector<FontGlyph> glyphs;
};

/// Everything a font draws from: its single-channel atlas with the whole mip chain (level 0
/// first, each level half the one above, down to 1 x 1), the glyphs of every baked size
/// (smallest first), and the vertical metrics per pixel of size.
struct FontLayout {
    int width = 0, height = 0;
    float ascent = 0.8f, lineGap = 1.2f;
    std::vector<FontSize> sizes;
    std::vector<std::vector<uint8_t>> levels;
};

}  // namespace engine
