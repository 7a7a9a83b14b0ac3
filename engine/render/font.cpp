/*
 * Builds a font atlas from TrueType bytes, or takes one already baked, and answers glyph and
 * text-width queries from it. Both routes end in fromLayout(), so queries work the same whichever
 * was used. Rasterising checks the table directory, packs every size into level 0, then derives
 * the smaller mip levels from it. Queries depend on sizes and glyphs being stored in rising order,
 * and need only the glyph records, not the pixels.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/font_file.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Pixel sizes baked: phone UI text runs from about 14 to 90 canvas pixels. With the largest at
// 80 every size fits a 1024 x 1024 atlas with 2 texels between glyphs, so the first mip level
// down still keeps neighbours apart.
constexpr std::array<float, 5> kBakedSizes{16, 24, 36, 54, 80};
constexpr int kPadding = 2;

// Big-endian read of up to 4 bytes; the caller makes sure they lie inside the buffer.
uint32_t readBig(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// stb_truetype trusts the file: check that the table directory and every table it lists lie
// inside the bytes before handing them over, so a damaged file is refused instead of read
// out of bounds.
bool tablesFit(const std::vector<uint8_t>& b) {
    if (b.size() < 12) return false;
    const uint32_t version = readBig(b, 0, 4);
    if (version != 0x00010000 && version != 0x74727565 && version != 0x4F54544F) return false;
    const size_t tables = readBig(b, 4, 2);
    // The directory is a 12-byte header followed by 16 bytes per table, so 10 tables need 172
    // bytes. This must pass before the loop reads any record.
    if (12 + tables * 16 > b.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        // Held in 64 bits so that the sum of two 32-bit values cannot wrap round and pass the
        // test.
        const uint64_t offset = readBig(b, 12 + i * 16 + 8, 4), length = readBig(b, 12 + i * 16 + 12, 4);
        if (offset + length > b.size()) return false;
    }
    return tables > 0;
}

struct Range {
    uint32_t first, count;
};
// Latin-1, then the en and em dash, the quotes, bullet and ellipsis (U+2018-U+2027), and the
// euro sign; in rising order, each code point once.
constexpr std::array<Range, 4> kRanges{{{32, 224}, {0x2013, 2}, {0x2018, 16}, {0x20AC, 1}}};

}  // namespace

std::unique_ptr<Font> Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("font: cannot read " + file.string());
        return nullptr;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto font = fromBytes(std::move(bytes));
    if (!font) Log::error("font: " + file.string() + " is not a TrueType font");
    return font;
}

namespace {

FontGlyph glyphOf(uint32_t codePoint, const stbtt_packedchar& c) {
    return {codePoint, c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance};
}

// Every size's glyphs packed into level 0 of the layout.
void pack(const uint8_t* fontData, FontLayout& layout) {
    // One packing context serves all the sizes, so their glyphs share the atlas without
    // overlapping.
    stbtt_pack_context pack{};
    stbtt_PackBegin(&pack, layout.levels[0].data(), layout.width, layout.height, 0, kPadding, nullptr);
    for (float size : kBakedSizes) {
        FontSize& baked = layout.sizes.emplace_back();
        baked.size = size;
        for (const Range& r : kRanges) {
            std::vector<stbtt_packedchar> chars(r.count);
            if (!stbtt_PackFontRange(&pack, fontData, 0, size, static_cast<int>(r.first), static_cast<int>(r.count),
                                     chars.data())) {
                Log::warning("font: the atlas is full; some glyphs at " + std::to_string(size) + " px are missing");
            }
            // Glyphs that did not fit are still added, with zeroed records, so the list keeps
            // every code point in the rising order that glyph() searches by.
            for (uint32_t i = 0; i < r.count; ++i) baked.glyphs.push_back(glyphOf(r.first + i, chars[i]));
        }
    }
    stbtt_PackEnd(&pack);
}

}  // namespace

std::unique_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes) {
    stbtt_fontinfo info{};
    // The order matters: stb_truetype may only see the bytes once tablesFit() has accepted them.
    if (!tablesFit(bytes) || !stbtt_InitFont(&info, bytes.data(), 0)) {
        return nullptr;
    }
    FontLayout layout;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    layout.ascent = static_cast<float>(ascent) * unit;
    layout.lineGap = static_cast<float>(ascent - descent + gap) * unit;
    layout.width = layout.height = kAtlasSize;
    // Level 0 must exist at full size before pack(), which draws straight into its buffer.
    layout.levels.emplace_back(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    pack(bytes.data(), layout);
    // w and h are the dimensions of the level being halved, so they shrink only after the call;
    // neither goes below 1.
    for (int i = 1, w = layout.width, h = layout.height; i < FontFile::levelCount(layout.width, layout.height); ++i) {
        layout.levels.push_back(FontFile::halve(layout.levels.back(), w, h));
        w = std::max(w >> 1, 1);
        h = std::max(h >> 1, 1);
    }
    return fromLayout(std::move(layout));
}

std::unique_ptr<Font> Font::loadBaked(const std::filesystem::path& file) {
    std::string error;
    auto layout = FontFile::read(file, error);
    if (!layout) {
        Log::error("font: " + error);
        return nullptr;
    }
    return fromLayout(std::move(*layout));
}

std::unique_ptr<Font> Font::fromLayout(FontLayout layout) {
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<Font> font(new Font());
    font->layout_ = std::move(layout);
    return font;
}

void Font::dropPixels() {
    // Swapping with an empty vector releases the memory, which clear() would not. The emptied
    // levels stay in the list, so atlas() still has a front element.
    for (auto& level : layout_.levels) std::vector<uint8_t>().swap(level);
}

// Sizes are in rising order, so the first match is the nearest at or above: 30 uses 36. Above the
// largest, the last is scaled up: 100 draws from 80 at 1.25. The layout must hold at least one
// size.
const FontSize& Font::bakedFor(float size) const {
    for (const FontSize& b : layout_.sizes) {
        if (b.size >= size) return b;
    }
    return layout_.sizes.back();
}

GlyphQuad Font::glyph(uint32_t codePoint, float size) const {
    const FontSize& b = bakedFor(size);
    const auto byCode = [](const FontGlyph& g, uint32_t cp) { return g.codePoint < cp; };
    auto it = std::lower_bound(b.glyphs.begin(), b.glyphs.end(), codePoint, byCode);
    // The result of the '?' search is used as it is, so each size must contain that glyph; the
    // first baked range, 32 to 255, does.
    if (it == b.glyphs.end() || it->codePoint != codePoint) it = std::lower_bound(b.glyphs.begin(), b.glyphs.end(), '?', byCode);
    const FontGlyph& c = *it;
    const float s = size / b.size;
    const float w = static_cast<float>(layout_.width), h = static_cast<float>(layout_.height);
    // Only offsets and advance scale with the text size; the atlas coordinates are divided by the
    // atlas dimensions instead.
    return {c.xoff * s,         c.yoff * s,         c.xoff2 * s,        c.yoff2 * s, static_cast<float>(c.x0) / w,
            static_cast<float>(c.y0) / h, static_cast<float>(c.x1) / w, static_cast<float>(c.y1) / h, c.advance * s};
}

// Adds up advances without kerning or line splitting; nextCodePoint() moves `at` on by at least
// one byte, so the loop ends even on broken text.
float Font::lineWidth(std::string_view utf8, float size) const {
    float width = 0;
    for (size_t at = 0; at < utf8.size();) width += glyph(nextCodePoint(utf8, at), size).advance;
    return width;
}

// `at` must be inside the text on entry. The bytes E2 82 AC show the decoding: the lead gives
// length 3 and leaves 2, and each following byte shifts in 6 bits, giving 0x82 and then 0x20AC.
uint32_t Font::nextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        const uint8_t next = byte(at + static_cast<size_t>(i));
        if ((next >> 6) != 0x2) {
            // Moves past the lead byte alone, so the byte that broke the sequence is read next as
            // a possible lead and a valid character there is not lost.
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    at += static_cast<size_t>(length);
    return cp;
}

}  // namespace engine
