#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// One glyph's quad: where it goes relative to the pen (pixels, y down from the baseline) and
/// where it lies in the atlas (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    float advance;
};

/// A TrueType font rasterised at start-up into one single-channel atlas at several pixel sizes
/// (Latin-1 and a few typographic marks). Text of any size draws from the nearest baked size
/// at or above it, scaled down. Game thread; the renderer uploads the atlas once.
class Font {
public:
    /// Reads and bakes the font file. nullptr (with an error logged) when the file is missing
    /// or is not a font.
    static std::unique_ptr<Font> load(const std::filesystem::path& file);
    /// Bakes from the bytes of a font file; nullptr when they are not one.
    static std::unique_ptr<Font> fromBytes(std::vector<uint8_t> bytes);

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    /// Coverage 0..255, row-major, atlasWidth x atlasHeight.
    const std::vector<uint8_t>& atlas() const { return atlas_; }

    /// The quad of a code point at pixel size `size`; characters the font lacks give '?'.
    GlyphQuad glyph(uint32_t codePoint, float size) const;
    /// Width in pixels of one line of UTF-8 text at `size`.
    float lineWidth(std::string_view utf8, float size) const;
    /// Distance between baselines, and from the top of a line to its baseline, at `size`.
    float lineHeight(float size) const { return size * lineGap_; }
    float ascent(float size) const { return size * ascent_; }

    /// Decodes the next code point of UTF-8 text and moves `at` past it; a broken sequence
    /// gives U+FFFD and moves one byte.
    static uint32_t nextCodePoint(std::string_view text, size_t& at);

private:
    Font() = default;
    struct Baked;
    const Baked& bakedFor(float size) const;

    std::vector<uint8_t> fontData_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<uint8_t> atlas_;
    std::vector<std::shared_ptr<Baked>> sizes_;
    float ascent_ = 0.8f, lineGap_ = 1.2f;
};

}  // namespace engine
