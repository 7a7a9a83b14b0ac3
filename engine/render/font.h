#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/font_layout.h"

namespace engine {

/// One glyph's quad: where it goes relative to the pen (pixels, y down from the baseline) and
/// where it lies in the atlas (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    float advance;
};

/// A font drawn from one single-channel atlas holding it at several pixel sizes (Latin-1 and a
/// few typographic marks), with the atlas's whole mip chain. Text of any size draws from the
/// nearest baked size at or above it, scaled down. The game reads it baked at build time
/// (loadBaked); the build's tools rasterise it from the TrueType file (load). Game thread; the
/// renderer uploads every mip level once.
class Font {
public:
    /// Side of the atlas the TrueType file is rasterised into.
    static constexpr int kAtlasSize = 1024;

    /// Reads and rasterises the font file. nullptr (with an error logged) when the file is
    /// missing or is not a font.
    static std::unique_ptr<Font> load(const std::filesystem::path& file);
    /// Rasterises from the bytes of a font file; nullptr when they are not one.
    static std::unique_ptr<Font> fromBytes(std::vector<uint8_t> bytes);
    /// Reads a font baked by the build. nullptr (with an error naming the file and what is
    /// wrong logged) when the file is missing or damaged.
    static std::unique_ptr<Font> loadBaked(const std::filesystem::path& file);
    /// The font of a layout, as baked or decoded (at least one size and one level).
    static std::unique_ptr<Font> fromLayout(FontLayout layout);

    /// What the font draws from: the atlas, its mip levels and every glyph.
    const FontLayout& layout() const { return layout_; }
    int atlasWidth() const { return layout_.width; }
    int atlasHeight() const { return layout_.height; }
    /// Coverage 0..255, row-major, atlasWidth x atlasHeight (mip level 0); empty once dropped.
    const std::vector<uint8_t>& atlas() const { return layout_.levels.front(); }
    /// Frees the atlas's pixels (every level) once the renderer has them; the glyphs stay.
    void dropPixels();

    /// The quad of a code point at pixel size `size`; characters the font lacks give '?'.
    GlyphQuad glyph(uint32_t codePoint, float size) const;
    /// Width in pixels of one line of UTF-8 text at `size`.
    float lineWidth(std::string_view utf8, float size) const;
    /// Distance between baselines, and from the top of a line to its baseline, at `size`.
    float lineHeight(float size) const { return size * layout_.lineGap; }
    float ascent(float size) const { return size * layout_.ascent; }

    /// Decodes the next code point of UTF-8 text and moves `at` past it; a broken sequence
    /// gives U+FFFD and moves one byte.
    static uint32_t nextCodePoint(std::string_view text, size_t& at);

private:
    Font() = default;
    const FontSize& bakedFor(float size) const;

    FontLayout layout_;
};

}  // namespace engine
