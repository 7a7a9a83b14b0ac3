/*
 * Turns a font layout into one checksummed block of bytes and back, and halves atlas images for
 * the mip chain. Encoding writes the magic, the header, the sizes with their glyphs, the mip
 * levels and last the checksum; decoding reads in the same order, so a change to one side needs
 * its match on the other. Decoding tests the checksum before it parses anything, and the glyphs
 * only once the whole body has been read. The file functions add disk access around these two.
 */
#include "engine/render/font_file.h"

#include "engine/core/packed_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

constexpr char kMagic[8] = {'A', 'R', 'G', 'L', 'Y', 'P', 'H', '1'};
// Far above any atlas the game bakes; a larger figure in a header is damage, not a font.
constexpr uint32_t kMaxSide = 4096, kMaxSizes = 64, kMaxGlyphs = 65536;

// 64-bit FNV-1a: xor the byte in, then multiply, wrapping modulo 2^64. Swapping the two steps
// would give other sums and refuse existing files.
uint64_t checksum(const uint8_t* bytes, size_t count) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

class Writer {
public:
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void u16(uint32_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    std::vector<uint8_t>& out() { return out_; }

private:
    // Shifts the lowest byte out first, so the host's byte order plays no part: 0x0102 with n = 2
    // appends 02, then 01.
    void little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> out_;
};

// Reads past the end give zeros and mark the reader short, so one check at the end suffices.
class Reader {
public:
    // Borrows the bytes, which must outlive the reader.
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    // A read that does not fit leaves at_ where it was, so a smaller one may still succeed
    // afterwards; shortRead_ stays set all the same.
    bool take(void* to, size_t n) {
        if (at_ + n > n_) {
            shortRead_ = true;
            std::memset(to, 0, n);
            return false;
        }
        std::memcpy(to, p_ + at_, n);
        at_ += n;
        return true;
    }
    uint64_t little(int n) {
        uint8_t b[8] = {};
        take(b, static_cast<size_t>(n));
        uint64_t v = 0;
        // Folds from the highest byte down: bytes 02 01 give 0x01, then 0x0102.
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
        return v;
    }
    uint32_t u16() { return static_cast<uint32_t>(little(2)); }
    uint32_t u32() { return static_cast<uint32_t>(little(4)); }
    float f32() {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    bool shortRead() const { return shortRead_; }
    size_t left() const { return n_ - std::min(at_, n_); }

private:
    const uint8_t* p_;
    size_t n_, at_ = 0;
    bool shortRead_ = false;
};

// One byte a texel, each side held at 1 once shifted away: level 2 of 8 x 2 is 2 x 1, so 2 bytes.
size_t levelBytes(int width, int height, int level) {
    return static_cast<size_t>(std::max(width >> level, 1)) * static_cast<size_t>(std::max(height >> level, 1));
}

bool readGlyphs(Reader& in, FontSize& s, uint32_t count) {
    s.glyphs.resize(count);
    for (FontGlyph& g : s.glyphs) {
        g.codePoint = in.u32();
        g.x0 = static_cast<uint16_t>(in.u16());
        g.y0 = static_cast<uint16_t>(in.u16());
        g.x1 = static_cast<uint16_t>(in.u16());
        g.y1 = static_cast<uint16_t>(in.u16());
        g.xoff = in.f32();
        g.yoff = in.f32();
        g.xoff2 = in.f32();
        g.yoff2 = in.f32();
        g.advance = in.f32();
        if (in.shortRead()) return false;
    }
    return true;
}

// What is wrong with the glyphs of a decoded layout; empty when nothing is.
std::string glyphFault(const FontLayout& l) {
    float previous = 0;
    for (const FontSize& s : l.sizes) {
        // Negated so that NaN fails too; starting from 0 also refuses a first size of zero or
        // below.
        if (!(s.size > previous)) return "its sizes are not in rising order";
        previous = s.size;
        uint32_t last = 0;
        for (size_t i = 0; i < s.glyphs.size(); ++i) {
            const FontGlyph& g = s.glyphs[i];
            // The test on i lets code point 0 come first. Duplicates are refused as well, and the
            // binary search below relies on this order.
            if (i > 0 && g.codePoint <= last) return "its glyphs are not sorted by code point";
            last = g.codePoint;
            if (g.x0 > g.x1 || g.y0 > g.y1 || g.x1 > l.width || g.y1 > l.height)
                return "glyph " + std::to_string(g.codePoint) + " lies outside the atlas";
        }
        const bool hasQuestionMark = std::binary_search(
            s.glyphs.begin(), s.glyphs.end(), FontGlyph{.codePoint = '?'},
            [](const FontGlyph& a, const FontGlyph& b) { return a.codePoint < b.codePoint; });
        if (!hasQuestionMark) return "size " + std::to_string(s.size) + " has no '?' to stand in for missing glyphs";
    }
    return l.sizes.empty() ? "it has no sizes" : "";
}

}  // namespace

int FontFile::levelCount(int width, int height) {
    int levels = 1;
    // Follows the longer side down to 1: 8 x 2 goes 8, 4, 2, 1, which makes 4 levels.
    for (int side = std::max(width, height); side > 1; side >>= 1) ++levels;
    return levels;
}

std::vector<uint8_t> FontFile::halve(const std::vector<uint8_t>& level, int width, int height) {
    const int w = std::max(width >> 1, 1), h = std::max(height >> 1, 1);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The clamp acts only on a side of 1, where 2 * x + 1 would step past the texel. With a larger
    // odd side the last row or column is left out: width 5 gives 2 texels, read from columns 0 to
    // 3.
    const auto at = [&](int x, int y) {
        return static_cast<int>(level[static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width) +
                                      static_cast<size_t>(std::min(x, width - 1))]);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Adding 2 before dividing rounds to nearest: a sum of 5 gives 1, a sum of 6 gives 2.
            // The largest sum, 1020, gives 255, so the result fits a byte.
            const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>((sum + 2) / 4);
        }
    }
    return out;
}

std::vector<uint8_t> FontFile::encode(const FontLayout& l) {
    Writer out;
    out.bytes(kMagic, sizeof kMagic);
    out.u32(static_cast<uint32_t>(l.width));
    out.u32(static_cast<uint32_t>(l.height));
    out.u32(static_cast<uint32_t>(l.levels.size()));
    out.f32(l.ascent);
    out.f32(l.lineGap);
    out.u32(static_cast<uint32_t>(l.sizes.size()));
    for (const FontSize& s : l.sizes) {
        out.f32(s.size);
        out.u32(static_cast<uint32_t>(s.glyphs.size()));
        for (const FontGlyph& g : s.glyphs) {
            out.u32(g.codePoint);
            for (uint16_t v : {g.x0, g.y0, g.x1, g.y1}) out.u16(v);
            for (float v : {g.xoff, g.yoff, g.xoff2, g.yoff2, g.advance}) out.f32(v);
        }
    }
    for (const auto& level : l.levels) out.bytes(level.data(), level.size());
    // Covers everything appended so far, so it has to stay the last write.
    out.u64(checksum(out.out().data(), out.out().size()));
    return std::move(out.out());
}

std::optional<FontLayout> FontFile::decode(const std::vector<uint8_t>& bytes, std::string& error) {
    char magic[sizeof kMagic];
    // The 8 is the trailing checksum. Without this size test, the subtraction below would wrap on
    // a shorter input.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a baked font (wrong header)";
        return std::nullopt;
    }
    const size_t body = bytes.size() - 8;
    Reader tail(bytes.data() + body, 8);
    if (checksum(bytes.data(), body) != tail.little(8)) {
        error = "damaged (its checksum does not match)";
        return std::nullopt;
    }
    Reader in(bytes.data(), body);
    // Already compared above; this read only moves the reader past it.
    in.take(magic, sizeof magic);
    FontLayout l;
    const uint32_t width = in.u32(), height = in.u32(), levels = in.u32();
    l.ascent = in.f32();
    l.lineGap = in.f32();
    const uint32_t sizes = in.u32();
    // Compared while still unsigned, before the casts to int and before any level is allocated.
    // Zero sizes pass here and are refused by glyphFault.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || sizes > kMaxSizes) {
        error = "its header is out of range (" + std::to_string(width) + " x " + std::to_string(height) + ", " +
                std::to_string(sizes) + " sizes)";
        return std::nullopt;
    }
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);
    if (static_cast<int>(levels) != levelCount(l.width, l.height)) {
        error = "its mip chain has " + std::to_string(levels) + " levels, not " +
                std::to_string(levelCount(l.width, l.height));
        return std::nullopt;
    }
    l.sizes.resize(sizes);
    for (FontSize& s : l.sizes) {
        s.size = in.f32();
        const uint32_t glyphs = in.u32();
        if (glyphs > kMaxGlyphs || !readGlyphs(in, s, glyphs)) break;
    }
    // Level sizes are not stored but follow from the width and height. Stopping at the first short
    // read spares allocating the remaining levels of a cut file.
    for (int i = 0; i < static_cast<int>(levels) && !in.shortRead(); ++i) {
        l.levels.emplace_back(levelBytes(l.width, l.height, i));
        in.take(l.levels.back().data(), l.levels.back().size());
    }
    // The contents must end exactly where the checksum begins, so leftover bytes are refused too.
    if (in.shortRead() || in.left() != 0) {
        error = in.shortRead() ? "cut short" : "longer than its contents";
        return std::nullopt;
    }
    // On success this also clears whatever text the caller's string held.
    error = glyphFault(l);
    if (!error.empty()) return std::nullopt;
    return l;
}

bool FontFile::write(const FontLayout& layout, const std::filesystem::path& file, std::string& error) {
    const std::vector<uint8_t> bytes = encode(layout);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<FontLayout> FontFile::read(const std::filesystem::path& file, std::string& error) {
    const std::optional<std::vector<uint8_t>> bytes = PackedFile::read(file, error);
    if (!bytes) return std::nullopt;
    auto layout = decode(*bytes, error);
    // decode knows no file name, so it is added here; an error from PackedFile::read is passed on
    // unchanged.
    if (!layout) error = file.string() + ": " + error;
    return layout;
}

}  // namespace engine
