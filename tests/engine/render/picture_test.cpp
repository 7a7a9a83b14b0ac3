/*
 * Draws into small canvases and reads pixels back to check shapes, blending, lettering and mesh
 * snapshots, then checks how an atlas packs, finds and reports pictures. The canvas tests stay in
 * memory, while the PictureFiles tests write PNGs to a temporary folder, load them through
 * PictureAtlas and compare pixels at the regions it returns. Tests that expect log messages turn
 * off the log's echo, a setting shared by the whole program, and turn it back on straight after
 * the atlas is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_snapshot.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/picture_canvas.h"

using namespace engine;

namespace {

const Font& font() {
    // Loaded on the first call and kept by the static, so the returned reference stays valid for
    // later tests.
    static const auto f = Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
    return *f;
}

float alphaAt(const PictureCanvas& c, int x, int y) {
    return c.image().at(x, y).a;
}

// Each shape covers the pixels inside it, leaves those outside alone and blends its edge.
TEST(PictureCanvas, ShapesCoverTheirInsideAndBlendTheirEdge) {
    struct Case {
        const char* name;
        void (*draw)(PictureCanvas&);
        int insideX, insideY, outsideX, outsideY;
    };
    // The outside points sit where a wrong shape would show: the ring's is its empty centre, with
    // the inside point 11 px out between the radii 8 and 14, and the rounded rectangle's is the
    // corner pixel that its radius of 8 cuts away.
    const Case cases[] = {
        {"disc", [](PictureCanvas& c) { c.disc(32, 32, 10, Color::white()); }, 32, 32, 32, 45},
        {"ring", [](PictureCanvas& c) { c.ring(32, 32, 8, 14, Color::white()); }, 32, 21, 32, 32},
        {"rounded rect", [](PictureCanvas& c) { c.roundedRect(10, 10, 40, 20, 8, Color::white()); }, 30, 20, 10, 10},
        {"line", [](PictureCanvas& c) { c.line({5, 5}, {58, 58}, 4, Color::white()); }, 30, 30, 50, 10},
        {"polygon", [](PictureCanvas& c) { c.polygon({{32, 4}, {60, 60}, {4, 60}}, Color::white()); }, 32, 40, 6, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PictureCanvas c(64, 64);
        k.draw(c);
        EXPECT_FLOAT_EQ(alphaAt(c, k.insideX, k.insideY), 1);
        EXPECT_FLOAT_EQ(alphaAt(c, k.outsideX, k.outsideY), 0);
        int partial = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) partial += alphaAt(c, x, y) > 0.05f && alphaAt(c, x, y) < 0.95f;
        EXPECT_GT(partial, 4) << "an anti-aliased edge";
    }
}

TEST(PictureCanvas, BlendsSourceOverWhatIsThere) {
    PictureCanvas c(4, 4);
    c.fill(Color{0, 0, 1, 1});
    // Half coverage of opaque red over opaque blue gives 0.5 of each, while alpha stays 1 because
    // the pixel below was already opaque.
    c.blend(1, 1, Color{1, 0, 0, 1}, 0.5f);
    const Color mixed = c.image().at(1, 1);
    EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(mixed.a, 1);
    c.blend(9, 9, Color::white(), 1);  // outside: nothing, no fault
    PictureCanvas clear(2, 2);
    // The image keeps colour separate from alpha: green at half alpha over nothing reads back as g
    // = 1 with a = 0.5, where a premultiplied result would give g = 0.5.
    clear.blend(0, 0, Color{0, 1, 0, 0.5f}, 1);
    EXPECT_NEAR(clear.image().at(0, 0).g, 1, 0.01f) << "over transparent the colour stays pure";
    EXPECT_NEAR(clear.image().at(0, 0).a, 0.5f, 0.01f);
}

TEST(PictureCanvas, LetteringIsDrawnWithItsOutlineAroundIt) {
    PictureCanvas c(200, 60);
    c.text(font(), "HIT", 100, 30, 40, Color::white(), 3, Color::black());
    int white = 0, black = 0;
    // Both bounds start at the opposite end so that the first solid pixel sets them. With no solid
    // pixel their midpoint would still be 100, so the two counts are what prove that something was
    // drawn.
    float left = 200, right = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color p = c.image().at(x, y);
            // Soft edge pixels are skipped. Of the rest, the line below counts near-white as glyph
            // and near-black as outline, and adds nothing for the greys where the two blend.
            if (p.a < 0.9f) continue;
            (p.r > 0.9f ? white : black) += p.r > 0.9f || p.r < 0.1f;
            left = std::min(left, static_cast<float>(x));
            right = std::max(right, static_cast<float>(x));
        }
    }
    EXPECT_GT(white, 200) << "the glyphs";
    EXPECT_GT(black, 200) << "their outline";
    EXPECT_NEAR((left + right) / 2, 100, 3) << "centred on the point given";
}

TEST(MeshSnapshot, FillsThePictureWithTheModelLitFromOneSide) {
    MeshBuilder b;
    // One colour for the whole box, so differences in red between solid pixels come from the
    // lighting alone.
    b.setColor(Color{0.8f, 0.2f, 0.1f, 1}).box({0, 0, 0}, {2, 1, 1});
    const auto mesh = b.build("box");
    PictureCanvas c(100, 100);
    SnapshotView view;
    view.turn = Quaternion::euler(20, 30, 0);
    MeshSnapshot::draw(*mesh, c, view);
    EXPECT_FLOAT_EQ(c.image().at(0, 0).a, 0) << "the corner stays clear";
    EXPECT_FLOAT_EQ(c.image().at(50, 50).a, 1) << "the model in the middle";
    float left = 100, right = 0;
    float darkest = 1, lightest = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Color p = c.image().at(x, y);
            // Partly covered edge pixels are left out of both the extent and the brightness range.
            if (p.a < 1) continue;
            left = std::min(left, static_cast<float>(x));
            right = std::max(right, static_cast<float>(x));
            darkest = std::min(darkest, p.r);
            lightest = std::max(lightest, p.r);
        }
    }
    // The margin is a share of the picture on each side, hence taken off twice; the tolerance of 3
    // allows for the skipped edge pixels and for measuring between pixel indices.
    EXPECT_NEAR(right - left, 100 * (1 - 2 * view.margin), 3) << "scaled to fill the width";
    EXPECT_GT(lightest - darkest, 0.1f) << "faces turned to the light are lighter";
}

// Gives each test its own temporary folder, named after the test so that tests running side by
// side do not share files, and removes it with its contents afterwards.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("antler-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& name, int w, int h, Color c) {
        PictureCanvas canvas(w, h);
        canvas.fill(c);
        // A failed ASSERT leaves only this helper, not the test that called it, which goes on to
        // load whatever was written.
        ASSERT_TRUE(canvas.image().writePng(folder / PictureAtlas::fileName(name)));
    }
    std::filesystem::path folder;
};

TEST_F(PictureFiles, PacksEveryPictureWhereItsRegionSays) {
    write("Red Badge", 40, 20, Color::red());
    write("blue", 300, 90, Color::blue());
    write("green", 16, 16, Color::green());
    // Names are looked up as given here, while the files on disk use the form from fileName, so
    // "Red Badge" is read from red_badge.png.
    const auto atlas = PictureAtlas::load(folder, {"Red Badge", "blue", "green"});
    ASSERT_EQ(atlas->size(), 3u);
    const std::pair<const char*, Color> expected[] = {
        {"Red Badge", Color::red()}, {"blue", Color::blue()}, {"green", Color::green()}};
    for (const auto& [name, colour] : expected) {
        SCOPED_TRACE(name);
        const PictureRegion* r = atlas->find(name);
        ASSERT_NE(r, nullptr);
        const PixelImage& p = atlas->pixels();
        // Regions are stored as fractions of the atlas size. Rounding rather than truncating
        // recovers the exact pixel edge when the product lands just under a whole number.
        const int x0 = static_cast<int>(std::lround(r->u0 * p.width)), y0 = static_cast<int>(std::lround(r->v0 * p.height));
        const int x1 = static_cast<int>(std::lround(r->u1 * p.width)), y1 = static_cast<int>(std::lround(r->v1 * p.height));
        EXPECT_EQ(x1 - x0, r->width);
        EXPECT_EQ(y1 - y0, r->height);
        EXPECT_EQ(p.at(x0, y0), colour);
        // The far edges are exclusive, so the last pixel of the picture is one before them.
        EXPECT_EQ(p.at(x1 - 1, y1 - 1), colour);
        EXPECT_EQ(p.at(x0 - 1, y0).a, 0) << "padding round it";
    }
    EXPECT_EQ(atlas->find("missing"), nullptr);
    EXPECT_EQ(PictureAtlas::fileName("Frag Grenade"), "frag_grenade.png");
    atlas->dropPixels();
    EXPECT_TRUE(atlas->pixels().rgba.empty());
    EXPECT_NE(atlas->find("green"), nullptr) << "the regions outlive the pixels";
}

TEST_F(PictureFiles, AMissingOrDamagedFileIsAnErrorNamingItAndIsLeftOut) {
    write("good", 8, 8, Color::white());
    // Begins like a PNG but holds no image data, so the file exists and looks right at first yet
    // cannot be decoded. The temporary stream closes at the end of this statement, so the bytes
    // are on disk before the load.
    std::ofstream(folder / "damaged.png") << "\x89PNG\r\n\x1a\n not really";
    LogCapture log;
    Log::setEcho(false);
    const auto atlas = PictureAtlas::load(folder, {"good", "damaged", "gone"});
    Log::setEcho(true);
    EXPECT_NE(atlas->find("good"), nullptr);
    EXPECT_EQ(atlas->find("damaged"), nullptr);
    EXPECT_EQ(atlas->find("gone"), nullptr);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, (folder / "damaged.png").string() + " is not a readable PNG"));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, (folder / "gone.png").string() + " is missing"));
}

TEST(PictureAtlas, LeavesOutWhatDoesNotFitWithAWarning) {
    std::vector<std::pair<std::string, PixelImage>> pictures;
    PictureCanvas big(PictureAtlas::kSize + 1, 4);
    pictures.emplace_back("too wide", big.image());
    // At 900 px wide, two cannot share a row of 1024. Each row takes 300 px plus 4 of padding, so
    // three rows use 912 and a fourth would need 1216.
    for (int i = 0; i < 5; ++i) pictures.emplace_back("tall " + std::to_string(i), PictureCanvas(900, 300).image());
    LogCapture log;
    Log::setEcho(false);
    const PictureAtlas atlas(std::move(pictures));
    Log::setEcho(true);
    EXPECT_EQ(atlas.find("too wide"), nullptr);
    EXPECT_EQ(atlas.size(), 3u) << "three rows of 304 px fit in 1024";
    // One warning for the picture that is too wide and one for each of the two tall ones left
    // over.
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
    // The height is the full size although the three rows fill only 912 of it.
    EXPECT_EQ(atlas.pixels().height, PictureAtlas::kSize);
}

}  // namespace
