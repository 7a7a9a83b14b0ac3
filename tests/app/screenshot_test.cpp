// Starts the game under a virtual display, lets it draw the demo valley and the briefing panel,
// and looks at the pictures. The PNGs stay in the build folder for CI to keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/pixel_image.h"

using engine::Color;
using engine::PixelImage;

namespace {

const std::filesystem::path kShots = std::filesystem::path(ANTLER_BINARY_DIR) / "artifacts" / "screenshots";

// Runs the game to a screenshot; the exit status says whether it drew and wrote it.
int shoot(const std::string& prefix, const std::string& scene, const std::filesystem::path& file) {
    std::filesystem::create_directories(kShots);
    std::filesystem::remove(file);
    const std::string command = prefix + " '" + std::string(ANTLER_APP) + "' --scene '" + scene + "' --frames 8" +
                                " --screenshot '" + file.string() + "' --data-dir '" + (kShots / (file.stem().string() + "-data")).string() +
                                "' > '" + file.string() + ".log' 2>&1";
    return std::system(command.c_str());
}

struct Region {
    float x0, y0, x1, y1;  // fractions of the picture
};

// The share of a region's pixels that pass the test.
template <class Test>
float share(const PixelImage& p, Region r, Test test) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y0 * static_cast<float>(p.height)); y < static_cast<int>(r.y1 * static_cast<float>(p.height)); ++y) {
        for (int x = static_cast<int>(r.x0 * static_cast<float>(p.width)); x < static_cast<int>(r.x1 * static_cast<float>(p.width)); ++x) {
            hits += test(p.at(x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

bool sky(Color c) { return c.b > c.r + 0.15f && c.b > c.g; }
bool ground(Color c) { return c.g > c.r && c.g > c.b + 0.08f; }
bool textWhite(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

size_t distinctColours(const PixelImage& p) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 7) {
        seen.insert(static_cast<uint32_t>(p.rgba[i]) << 16 | static_cast<uint32_t>(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
    }
    return seen.size();
}

// Each test draws its own pictures under its own names: CTest runs them side by side.
class Screenshots : public ::testing::Test {
protected:
    static PixelImage shot(const std::string& scene, const std::string& name) {
        const auto file = kShots / name;
        const int status = shoot("xvfb-run -a -s '-screen 0 1280x720x24'", scene, file);
        EXPECT_EQ(status, 0) << "see " << file.string() << ".log";
        auto p = PixelImage::readPng(file);
        return p ? *p : PixelImage{};
    }
};

TEST_F(Screenshots, TheLevelViewShowsSkyAboveAndGroundBelow) {
    const PixelImage p = shot("Demo Level", "level.png");
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    EXPECT_GT(distinctColours(p), 200u) << "a lit, fogged scene has many shades, a blank one few";
    EXPECT_GT(share(p, {0.1f, 0.02f, 0.9f, 0.15f}, sky), 0.9f) << "sky across the top";
    EXPECT_GT(share(p, {0.02f, 0.8f, 0.5f, 0.98f}, ground), 0.8f) << "grass across the bottom left";
    EXPECT_LT(share(p, {0.1f, 0.02f, 0.9f, 0.15f}, ground), 0.02f);
    EXPECT_LT(share(p, {0.02f, 0.8f, 0.5f, 0.98f}, sky), 0.02f);
}

TEST_F(Screenshots, ThePanelShowsItsTextOverADarkBackground) {
    const PixelImage panel = shot("Demo Panel", "panel.png");
    const PixelImage level = shot("Demo Level", "level-without-panel.png");
    ASSERT_EQ(panel.width, 1280);
    // The mission line sits 95 units above the panel's centre, in the middle of the screen.
    const Region missionLine{0.32f, 0.34f, 0.68f, 0.40f};
    const float white = share(panel, missionLine, textWhite);
    EXPECT_GT(white, 0.04f) << "the mission text's glyphs";
    EXPECT_LT(white, 0.5f) << "text, not a white box";
    EXPECT_LT(share(level, missionLine, textWhite), 0.005f) << "without the panel there is no such text";
    const Region panelCorner{0.23f, 0.73f, 0.3f, 0.78f};
    EXPECT_GT(share(panel, panelCorner, [](Color c) { return c.r + c.g + c.b < 0.6f; }), 0.9f)
        << "the panel's dark background";
    EXPECT_GT(share(panel, {0.1f, 0.02f, 0.9f, 0.1f}, sky), 0.9f) << "the sky still shows above the panel";
}

TEST(OffscreenDriver, DrawsWithoutAnyDisplay) {
    const auto file = kShots / "offscreen.png";
    ASSERT_EQ(shoot("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", "Demo Level", file), 0)
        << "see " << file << ".log";
    const auto p = PixelImage::readPng(file);
    ASSERT_TRUE(p);
    EXPECT_GT(share(*p, {0.1f, 0.02f, 0.9f, 0.15f}, sky), 0.9f);
}

}  // namespace
