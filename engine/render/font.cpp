#include "engine/render/font.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// Pixel sizes baked: phone UI text runs from about 14 to 90 canvas pixels.
constexpr std::array<float, 5> kBakedSizes{16, 24, 36, 54, 84};
constexpr int kAtlasSize = 2048;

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
    if (12 + tables * 16 > b.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const uint64_t offset = readBig(b, 12 + i * 16 + 8, 4), length = readBig(b, 12 + i * 16 + 12, 4);
        if (offset + length > b.size()) return false;
    }
    return tables > 0;
}

struct Range {
    uint32_t first, count;
};
// Latin-1, then the en and em dash, quotes, bullet and ellipsis, and the euro sign.
constexpr std::array<Range, 5> kRanges{{{32, 224}, {0x2013, 2}, {0x2018, 16}, {0x2026, 1}, {0x20AC, 1}}};

}  // namespace

struct Font::Baked {
    float size = 0;
    std::map<uint32_t, stbtt_packedchar> chars;
};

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

std::unique_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes) {
    stbtt_fontinfo info{};
    if (!tablesFit(bytes) || !stbtt_InitFont(&info, bytes.data(), 0)) {
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->fontData_ = std::move(bytes);
    stbtt_InitFont(&info, font->fontData_.data(), 0);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
    font->ascent_ = static_cast<float>(ascent) * unit;
    font->lineGap_ = static_cast<float>(ascent - descent + gap) * unit;

    font->atlasWidth_ = font->atlasHeight_ = kAtlasSize;
    font->atlas_.assign(static_cast<size_t>(kAtlasSize * kAtlasSize), 0);
    stbtt_pack_context pack{};
    stbtt_PackBegin(&pack, font->atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
    for (float size : kBakedSizes) {
        auto baked = std::make_shared<Baked>();
        baked->size = size;
        for (const Range& r : kRanges) {
            std::vector<stbtt_packedchar> chars(r.count);
            if (!stbtt_PackFontRange(&pack, font->fontData_.data(), 0, size, static_cast<int>(r.first),
                                     static_cast<int>(r.count), chars.data())) {
                Log::warning("font: the atlas is full; some glyphs at " + std::to_string(size) + " px are missing");
            }
            for (uint32_t i = 0; i < r.count; ++i) baked->chars[r.first + i] = chars[i];
        }
        font->sizes_.push_back(std::move(baked));
    }
    stbtt_PackEnd(&pack);
    return font;
}

const Font::Baked& Font::bakedFor(float size) const {
    for (const auto& b : sizes_) {
        if (b->size >= size) return *b;
    }
    return *sizes_.back();
}

GlyphQuad Font::glyph(uint32_t codePoint, float size) const {
    const Baked& b = bakedFor(size);
    auto it = b.chars.find(codePoint);
    if (it == b.chars.end()) it = b.chars.find('?');
    const stbtt_packedchar& c = it->second;
    const float s = size / b.size;
    const float w = static_cast<float>(atlasWidth_), h = static_cast<float>(atlasHeight_);
    return {c.xoff * s,         c.yoff * s,         c.xoff2 * s,        c.yoff2 * s, static_cast<float>(c.x0) / w,
            static_cast<float>(c.y0) / h, static_cast<float>(c.x1) / w, static_cast<float>(c.y1) / h, c.xadvance * s};
}

float Font::lineWidth(std::string_view utf8, float size) const {
    float width = 0;
    for (size_t at = 0; at < utf8.size();) width += glyph(nextCodePoint(utf8, at), size).advance;
    return width;
}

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
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    at += static_cast<size_t>(length);
    return cp;
}

}  // namespace engine
