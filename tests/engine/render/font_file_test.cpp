/*
 * Holds the glyph file the build produces to the font it came from, and checks that the format
 * survives storage and refuses damage. Two layouts feed the tests: one rasterised from the
 * TrueType file, one read from the baked file, each made on first use and then shared for the rest
 * of the run. The comparisons go from texels and mip levels, through glyph boxes, to measured
 * text. Damage cases start from good bytes and expect a message that names the fault, both from
 * the decoder and in the log. Files the tests write go to a common folder under the system's
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/packed_file.h"
#include "engine/core/packed_file_writer.h"
#include "engine/render/font.h"
#include "engine/render/font_file.h"

using namespace engine;

namespace {

// The static keeps the font alive for the whole run, so the reference stays valid and the
// rasterising happens once.
const Font& rasterised() {
    static const auto f = Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
    return *f;
}

// The read runs once, so a failure is reported only in the test that calls this first; later
// callers just get an empty layout. EXPECT is used because gtest's ASSERT macros cannot return
// from a function that yields a value.
const FontLayout& shipped() {
    static const FontLayout l = [] {
        std::string error;
        auto read = FontFile::read(ANTLER_GLYPH_FILE, error);
        EXPECT_TRUE(read) << error;
        return read ? *read : FontLayout{};
    }();
    return l;
}

// Nothing clears this folder, so files from earlier runs may still be there, and tests need names
// of their own.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "antler-font-file-test";
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(FontFile, TheBuildsAtlasFitsOneMegatexelWithItsWholeMipChain) {
    const FontLayout& l = shipped();
    ASSERT_FALSE(l.levels.empty());
    EXPECT_LE(l.width, 1024);
    EXPECT_LE(l.height, 1024);
    ASSERT_EQ(static_cast<int>(l.levels.size()), FontFile::levelCount(l.width, l.height));
    int w = l.width, h = l.height;
    // The halving takes the size of the level it reads, so w and h shrink only after that call.
    // The floor of 1 matters for oblong atlases: 1024 x 256 comes to 4 x 1, then 2 x 1, then 1 x
    // 1.
    for (size_t i = 1; i < l.levels.size(); ++i) {
        // Each level is the box-filtered half of the one above, down to one texel.
        EXPECT_EQ(l.levels[i], FontFile::halve(l.levels[i - 1], w, h)) << "level " << i;
        w = std::max(w >> 1, 1);
        h = std::max(h >> 1, 1);
        EXPECT_EQ(l.levels[i].size(), static_cast<size_t>(w * h)) << "level " << i;
    }
    EXPECT_EQ(l.levels.back().size(), 1u);
}

TEST(FontFile, TheBuildsGlyphsAreTheOnesTheFontRasterisesToday) {
    // What the game reads must lay text out exactly as the font itself would: same sizes, same
    // boxes, same pen offsets, same coverage.
    const FontLayout& baked = shipped();
    const FontLayout& now = rasterised().layout();
    // Asserted, not expected, because the loops below index both lists by the same position.
    ASSERT_EQ(baked.sizes.size(), now.sizes.size());
    EXPECT_FLOAT_EQ(baked.ascent, now.ascent);
    EXPECT_FLOAT_EQ(baked.lineGap, now.lineGap);
    for (size_t s = 0; s < now.sizes.size(); ++s) {
        EXPECT_EQ(baked.sizes[s].size, now.sizes[s].size);
        ASSERT_EQ(baked.sizes[s].glyphs.size(), now.sizes[s].glyphs.size());
        for (size_t g = 0; g < now.sizes[s].glyphs.size(); ++g) {
            const FontGlyph &a = baked.sizes[s].glyphs[g], &b = now.sizes[s].glyphs[g];
            // Compared with no tolerance: storing a glyph must not change any of its values.
            EXPECT_TRUE(a.codePoint == b.codePoint && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 &&
                        a.y1 == b.y1 && a.xoff == b.xoff && a.yoff == b.yoff && a.advance == b.advance)
                << "size " << now.sizes[s].size << ", code point " << b.codePoint;
        }
    }
    // Only the full-size level is compared here; the mip chain test ties each smaller level to the
    // one above it.
    EXPECT_EQ(baked.levels.front(), now.levels.front());
    // Every letter, digit and mark the game writes has ink at every size: nothing fell off a
    // full atlas.
    const auto font = Font::fromLayout(baked);
    for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{'0'}, uint32_t{'!'}, 0xE9u, 0x2014u, 0x2026u, 0x20ACu}) {
        for (float size : {16.0f, 80.0f}) {
            const GlyphQuad q = font->glyph(cp, size);
            EXPECT_GT(q.u1 - q.u0, 0) << cp << " at " << size;
            EXPECT_GT(q.advance, 0) << cp << " at " << size;
        }
    }
}

TEST(FontFile, HalvingAveragesEachTwoByTwoBlockAtGlsLevelSizes) {
    struct Case {
        std::vector<uint8_t> level;
        int width, height;
        std::vector<uint8_t> half;
    };
    // Halves round up: (255 + 255 + 30 + 30) / 4 = 142.5 gives 143. A side of 1 has no neighbour
    // to average, so the 3 x 1 row gives (90 + 30) / 2 = 60 and the 1 x 2 column gives 127.5, so
    // 128.
    const std::vector<Case> cases = {
        {{0, 255, 255, 255}, 2, 2, {191}},        // (0 + 3 x 255) / 4, rounded
        {{0, 0, 255, 255, 10, 10, 30, 30}, 4, 2, {5, 143}},
        {{90, 30, 60}, 3, 1, {60}},               // GL's level sizes: an odd last column falls away
        {{7}, 1, 1, {7}},
        {{0, 255}, 1, 2, {128}},
    };
    for (const Case& c : cases) EXPECT_EQ(FontFile::halve(c.level, c.width, c.height), c.half) << c.width << "x" << c.height;
    // The longer side decides: 1024 halves ten times to reach 1, and the full-size level makes
    // eleven.
    EXPECT_EQ(FontFile::levelCount(1024, 1024), 11);
    EXPECT_EQ(FontFile::levelCount(1024, 256), 11);
    EXPECT_EQ(FontFile::levelCount(1, 1), 1);
}

TEST(FontFile, ABakedFontDrawsAsTheFontItselfAfterAWriteAndARead) {
    // As the desktop keeps it, and packed as the web build downloads it.
    const auto file = scratch("round-trip.glyphs"), packed = scratch("round-trip-packed.glyphs");
    std::string error;
    ASSERT_TRUE(FontFile::write(rasterised().layout(), file, error)) << error;
    ASSERT_TRUE(PackedFileWriter::write(packed, FontFile::encode(rasterised().layout()), error)) << error;
    EXPECT_LT(std::filesystem::file_size(packed), std::filesystem::file_size(file) / 2);
    // The same loader takes both the packed and the plain file.
    const auto unpacked = Font::loadBaked(packed);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(unpacked->layout().levels, rasterised().layout().levels);
    EXPECT_EQ(unpacked->layout().sizes.size(), rasterised().layout().sizes.size());
    const auto font = Font::loadBaked(file);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->layout().levels, rasterised().layout().levels);
    for (float size : {14.0f, 28.0f, 61.0f, 120.0f}) {
        // The three escaped bytes are one em dash in UTF-8, so the width also covers a character
        // of several bytes.
        EXPECT_FLOAT_EQ(font->lineWidth("Head shot, 87 m \xE2\x80\x94 Sniper", size),
                        rasterised().lineWidth("Head shot, 87 m \xE2\x80\x94 Sniper", size));
        const GlyphQuad a = font->glyph('W', size), b = rasterised().glyph('W', size);
        EXPECT_TRUE(a.x0 == b.x0 && a.y1 == b.y1 && a.u0 == b.u0 && a.v1 == b.v1) << size;
    }
}

TEST(FontFile, DamagedFilesAreRefusedSayingWhatIsWrong) {
    const std::vector<uint8_t> good = FontFile::encode(shipped());
    // Re-encodes a changed layout, so the checksum holds and the contents are what is wrong.
    const auto changed = [](const std::function<void(FontLayout&)>& change) {
        FontLayout l = shipped();
        change(l);
        return FontFile::encode(l);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The entries at index 1 and 3 are patched after the list is built, so a case inserted before
    // them must shift those indices. The mip chain message counts on an atlas whose longer side is
    // 1024, and 1030 lies past the widest atlas the first test allows.
    std::vector<Case> cases = {
        {"empty", {}, "not a baked font"},
        {"a TrueType file", std::vector<uint8_t>(good.size(), 0), "not a baked font"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "checksum"},
        {"one flipped texel", good, "checksum"},
        {"a level missing", changed([](FontLayout& l) { l.levels.pop_back(); }), "mip chain has 10 levels, not 11"},
        {"a level short", changed([](FontLayout& l) { l.levels[3].pop_back(); }), "cut short"},
        {"a glyph off the atlas", changed([](FontLayout& l) { l.sizes[1].glyphs[40].x1 = 1030; }), "lies outside the atlas"},
        {"glyphs out of order", changed([](FontLayout& l) { std::swap(l.sizes[0].glyphs[3], l.sizes[0].glyphs[4]); }),
         "not sorted"},
        {"no stand-in glyph",
         changed([](FontLayout& l) { std::erase_if(l.sizes[2].glyphs, [](const FontGlyph& g) { return g.codePoint == '?'; }); }),
         "no '?'"},
        {"a huge header", changed([](FontLayout& l) { l.width = 100000; }), "out of range"},
    };
    cases[1].bytes[0] = 0;
    // Until this bit flips, the entry is an exact copy of the good bytes and would decode.
    cases[3].bytes[good.size() - 100] ^= 0x10;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(FontFile::decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    // The control: the unchanged bytes decode, so the refusals above come from the damage alone.
    std::string error;
    EXPECT_TRUE(FontFile::decode(good, error)) << error;
}

TEST(FontFile, AMissingOrDamagedFileIsAnErrorNamingIt) {
    const auto damaged = scratch("damaged.glyphs");
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the loader opens it.
    std::ofstream(damaged, std::ios::binary) << "ARGLYPH1 and then nonsense";
    // The web build's copy is packed: one cut short is refused before its contents are read.
    const auto cut = scratch("cut.glyphs");
    std::string error;
    ASSERT_TRUE(PackedFileWriter::write(cut, FontFile::encode(shipped()), error)) << error;
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    for (const auto& file : {scratch("missing.glyphs"), damaged, cut}) {
        std::filesystem::remove(scratch("missing.glyphs"));
        // A fresh capture per file, so an error logged for one cannot satisfy the check for the
        // next.
        LogCapture log;
        EXPECT_EQ(Font::loadBaked(file), nullptr);
        EXPECT_TRUE(log.containsFragment(LogLevel::Error, file.string())) << file;
    }
}

TEST(FontFile, ADroppedAtlasKeepsItsGlyphs) {
    auto font = Font::fromLayout(shipped());
    const float before = font->lineWidth("Antler Ridge", 40);
    // Text is measured before and after, since layout needs only the glyph metrics. The list of
    // levels keeps its length although the atlas reads as empty.
    font->dropPixels();
    EXPECT_TRUE(font->atlas().empty());
    EXPECT_EQ(font->layout().levels.size(), shipped().levels.size());
    EXPECT_FLOAT_EQ(font->lineWidth("Antler Ridge", 40), before);
}

}  // namespace
