// Starts the game under a virtual display, lets it draw the main menu, its store and levels of the
// gameplay scene, and looks at the pictures. The PNGs stay in the build folder for CI to keep.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <set>
#include <vector>
#include <string>

#include "engine/core/math/quaternion.h"
#include "engine/render/matrix4.h"
#include "engine/render/pixel_image.h"
#include "engine/render/render_settings.h"
#include "game/art/prop_models.h"
#include "game/map/game_map.h"
#include "game/map/map_data_loader.h"
#include "game/scenes/gameplay_dressing.h"

using engine::Color;
using engine::PixelImage;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

const std::filesystem::path kShots = std::filesystem::path(ANTLER_BINARY_DIR) / "artifacts" / "screenshots";
// Long enough for the level's two-second fade from black to have cleared.
constexpr const char* kSettled = "--frames 150";
// Pictures of the game itself: no ad stand-in over them.
constexpr const char* kNoAds = "--ads=off ";

// Runs the game to a screenshot; the exit status says whether it drew and wrote it. Each picture
// has a fresh store of its own, so no run sees another's progress.
int shoot(const std::string& prefix, const std::string& arguments, const std::filesystem::path& file) {
    std::filesystem::create_directories(kShots);
    std::filesystem::remove(file);
    const std::filesystem::path data = kShots / (file.stem().string() + "-data");
    std::filesystem::remove_all(data);
    // Under the address sanitizer the GL driver's own allocations read as leaks at exit, with
    // no frame of ours in them; the game's leaks are found by the in-process tests.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + prefix + " '" + std::string(ANTLER_APP) +
                                "' " + arguments + " --screenshot '" + file.string() + "' --data-dir '" +
                                data.string() + "' > '" + file.string() + ".log' 2>&1";
    return std::system(command.c_str());
}

struct Region {
    float x0, y0, x1, y1;  // fractions of the picture
};

// The share of a region's pixels that pass the test.
template <class Test>
float share(const PixelImage& p, Region r, Test test) {
    int hits = 0, all = 0;
    const auto w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (int y = static_cast<int>(r.y0 * h); y < static_cast<int>(r.y1 * h); ++y) {
        for (int x = static_cast<int>(r.x0 * w); x < static_cast<int>(r.x1 * w); ++x) {
            hits += test(p.at(x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
}

float brightness(Color c) {
    return (c.r + c.g + c.b) / 3;
}
bool sky(Color c) {
    return c.b > c.r + 0.15f && c.b > c.g && brightness(c) > 0.45f;
}
bool grass(Color c) {
    return c.g > c.r && c.g > c.b + 0.08f && brightness(c) > 0.2f;
}
bool textWhite(Color c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}
// The HUD's words beside its figures: a pale straw, warmer than the sky behind.
bool straw(Color c) {
    return c.r > 0.8f && c.g > 0.72f && c.b < c.r - 0.12f;
}
// The deer's coat: a warm brown, red over green over blue, lighter than the trees' bark.
bool coat(Color c) {
    return c.r > c.g + 0.06f && c.g > c.b + 0.04f && c.r > 0.5f;
}
// The ranger's khaki shirt: a pale yellow-brown, red and green close together, unlike the deer's
// redder coat and the grass's green.
bool khaki(Color c) {
    return c.r >= c.g && c.r - c.g < 0.1f && c.g > c.b + 0.1f && brightness(c) > 0.3f && brightness(c) < 0.7f;
}
// His dark green trousers, darker than the lit meadow behind them.
bool trousers(Color c) {
    return c.g > c.r + 0.04f && c.g > c.b + 0.04f && brightness(c) < 0.25f;
}
// The menu's orange accent (the Play button).
bool accent(Color c) {
    return c.r > 0.75f && c.g > 0.45f && c.g < 0.7f && c.b < 0.3f;
}
// Gun metal: dark and grey.
bool steel(Color c) {
    return brightness(c) < 0.25f && std::abs(c.r - c.b) < 0.08f;
}
// Behind a panel's dark backdrop the world shows dimmed to under a third of its light.
bool dimmed(Color c) {
    return brightness(c) < 0.3f;
}

// How far apart the darker and the lighter tenth of a region's pixels are: near 0 for a flat
// colour, larger for a grain or a pattern.
float brightnessSpread(const PixelImage& p, Region r) {
    std::vector<float> values;
    const auto w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (int y = static_cast<int>(r.y0 * h); y < static_cast<int>(r.y1 * h); ++y) {
        for (int x = static_cast<int>(r.x0 * w); x < static_cast<int>(r.x1 * w); ++x) values.push_back(brightness(p.at(x, y)));
    }
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * 9 / 10] - values[values.size() / 10];
}

size_t distinctColours(const PixelImage& p) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 7) {
        seen.insert(static_cast<uint32_t>(p.rgba[i]) << 16 | static_cast<uint32_t>(p.rgba[i + 1]) << 8 |
                    p.rgba[i + 2]);
    }
    return seen.size();
}

// The top band between the HUD's corner buttons and the timer, and the bottom band left of the
// weapon in hand: in play, sky above and ground below.
constexpr Region kSkyBand{0.2f, 0.1f, 0.42f, 0.2f};
constexpr Region kGroundBand{0.02f, 0.84f, 0.55f, 0.9f};
// The mission line of the briefing, a little above the middle of the screen.
constexpr Region kMissionLine{0.3f, 0.35f, 0.7f, 0.43f};

// Each test draws its own pictures under its own names: CTest runs them side by side.
class Screenshots : public ::testing::Test {
  protected:
    static PixelImage shot(const std::string& arguments, const std::string& name) {
        const auto file = kShots / name;
        const int status = shoot("xvfb-run -a -s '-screen 0 1280x720x24'", arguments, file);
        EXPECT_EQ(status, 0) << "see " << file.string() << ".log";
        auto p = PixelImage::readPng(file);
        EXPECT_TRUE(p) << file;
        return p ? *p : PixelImage{};
    }
};

TEST_F(Screenshots, TheMenuOpensOnItsTitleAndButtons) {
    const PixelImage p = shot("--scene 'Main Menue' --ads=off --frames 10", "menu.png");
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    const auto forestDark = [](Color c) { return c.g > c.r && c.g > c.b && brightness(c) < 0.15f; };
    EXPECT_GT(share(p, {0.02f, 0.3f, 0.3f, 0.8f}, forestDark), 0.95f)
        << "the main panel's dark green backdrop";
    const float title = share(p, {0.33f, 0.13f, 0.67f, 0.25f}, textWhite);
    EXPECT_GT(title, 0.05f) << "the title's glyphs";
    EXPECT_LT(title, 0.6f) << "text, not a white box";
    EXPECT_GT(share(p, {0.4f, 0.36f, 0.6f, 0.44f}, accent), 0.6f) << "the orange Play button";
}

TEST_F(Screenshots, TheStoreShowsItsWeaponOnTheTurntableOutdoors) {
    const PixelImage p = shot("--scene 'Main Menue' --ads=off --frames 30 --press 'Store Button'", "store.png");
    EXPECT_GT(share(p, {0.25f, 0.18f, 0.75f, 0.3f}, sky), 0.5f) << "sky behind the clear store panel";
    EXPECT_GT(share(p, {0.25f, 0.7f, 0.75f, 0.82f}, grass), 0.9f) << "the meadow below";
    EXPECT_GT(share(p, {0.45f, 0.38f, 0.56f, 0.62f}, [](Color c) { return !sky(c) && !grass(c); }), 0.25f)
        << "the pistol turning in the middle";
}

// Three levels open on their briefing: the world drawn behind its dark backdrop, the mission
// text over it.
TEST_F(Screenshots, LevelsOpenOnTheirBriefingOverTheWoods) {
    for (int level : {0, 5, 12}) {
        SCOPED_TRACE(level);
        const std::string name = "level-" + std::to_string(level) + "-briefing.png";
        const PixelImage p = shot(kNoAds + std::string("--level ") + std::to_string(level) + " " + kSettled, name);
        ASSERT_EQ(p.width, 1280);
        EXPECT_GT(distinctColours(p), 150u) << "a lit, fogged world shows through in many shades";
        EXPECT_GT(share(p, {0.02f, 0.3f, 0.3f, 0.33f}, dimmed), 0.97f) << "the backdrop dims everything";
        EXPECT_LT(share(p, {0.015f, 0.285f, 0.33f, 0.33f}, [](Color c) { return brightness(c) > 0.25f; }), 0.005f)
            << "the controls hint hides under the panel with the HUD";
        EXPECT_GT(share(p, kSkyBand, [](Color c) { return c.b > c.r + 0.03f && dimmed(c); }), 0.9f)
            << "the sky, dimmed, above";
        EXPECT_GT(share(p, kGroundBand, [](Color c) { return c.g > c.b && dimmed(c); }), 0.9f)
            << "the ground, dimmed, below";
        const float white = share(p, kMissionLine, textWhite);
        EXPECT_GT(white, 0.03f) << "the mission text's glyphs";
        EXPECT_LT(white, 0.5f);
    }
}

TEST_F(Screenshots, APlayedLevelShowsSkyGroundTheHudAndTheWeaponInHand) {
    const PixelImage p = shot(kNoAds + std::string("--level 0 --press 'Play Button' ") + kSettled, "level-0-play.png");
    EXPECT_GT(share(p, kSkyBand, sky), 0.9f) << "the briefing is gone: bright sky above";
    EXPECT_GT(share(p, kGroundBand, grass), 0.9f) << "and grass below";
    EXPECT_LT(share(p, kMissionLine, textWhite), 0.01f) << "no mission text any more";
    EXPECT_GT(share(p, {0.45f, 0.02f, 0.55f, 0.1f}, textWhite), 0.03f) << "the countdown at the top";
    EXPECT_GT(share(p, {0.72f, 0.88f, 0.8f, 0.98f}, steel), 0.4f) << "the weapon held low on the right";
    // Each figure of the HUD has its word just before it: pale straw letters, then white figures.
    struct Readout {
        const char* word;
        Region words, figure;
    };
    const Readout readouts[] = {
        {"Coins", {0.012f, 0.03f, 0.09f, 0.08f}, {0.098f, 0.03f, 0.16f, 0.08f}},
        {"Time", {0.41f, 0.03f, 0.49f, 0.08f}, {0.5f, 0.03f, 0.58f, 0.08f}},
        {"Deer left", {0.81f, 0.03f, 0.915f, 0.08f}, {0.925f, 0.03f, 0.98f, 0.08f}},
        {"Health", {0.012f, 0.21f, 0.09f, 0.26f}, {0.098f, 0.21f, 0.16f, 0.26f}},
        {"Ammo", {0.41f, 0.11f, 0.49f, 0.15f}, {0.5f, 0.11f, 0.58f, 0.15f}},
    };
    for (const Readout& r : readouts) {
        EXPECT_GT(share(p, r.words, straw), 0.012f) << r.word << ": its word";
        EXPECT_LT(share(p, r.words, straw), 0.5f) << r.word << ": letters, not a box";
        EXPECT_GT(share(p, r.figure, textWhite), 0.012f) << r.word << ": its figure";
        EXPECT_LT(share(p, r.figure, straw), 0.003f) << r.word << ": the figure is not a word";
    }
}

// On a touch screen every control shows its icon: white shapes where the play screen is bare
// without the touch controls (the controls of actions only keys had before among them).
TEST_F(Screenshots, TheTouchControlsShowTheirIcons) {
    const std::string play = kNoAds + std::string("--level 0 --press 'Play Button' ") + kSettled;
    const PixelImage touch = shot(play + " --touch-controls", "level-0-touch.png");
    const PixelImage bare = shot(play, "level-0-bare.png");
    struct Control {
        const char* name;
        float x, y;  // its centre, in pixels of the 1280 x 720 picture
    };
    const Control controls[] = {{"Reload", 1164, 420},    {"Bullet Time", 880, 420}, {"Fire Mode", 740, 420},
                                {"Prone", 740, 530},      {"Lean Left", 180, 330},   {"Lean Right", 272, 330},
                                {"Freeze", 1050, 236},    {"Menu", 1050, 304},       {"Sprint", 80, 330}};
    const auto white = [](Color c) { return brightness(c) > 0.85f; };
    for (const Control& c : controls) {
        const Region icon{(c.x - 20) / 1280, (c.y - 20) / 720, (c.x + 20) / 1280, (c.y + 20) / 720};
        EXPECT_GT(share(touch, icon, white) - share(bare, icon, white), 0.1f) << c.name;
    }
}

// The menu shows its banner at the bottom from the start; a level started from the command line
// comes in as from the menu, which hides the banner as its level start does, so nothing lies over
// the play screen's bottom row (the grenade button).
TEST_F(Screenshots, ALevelStartedFromTheCommandLineLeavesTheMenusBannerBehind) {
    const auto pale = [](Color c) { return c.r > 0.85f && c.g > 0.87f && c.b > 0.9f; };
    const auto buttonGreen = [](Color c) { return c.g > c.r && c.g > c.b && brightness(c) < 0.3f; };
    const Region strip{0.26f, 0.9f, 0.5f, 0.98f};
    const PixelImage menu = shot("--scene 'Main Menue' --frames 300", "menu-banner.png");
    EXPECT_GT(share(menu, strip, pale), 0.6f) << "the menu's banner";
    const PixelImage play = shot("--level 0 --press 'Play Button' " + std::string(kSettled), "level-0-no-banner.png");
    EXPECT_LT(share(play, strip, pale), 0.01f) << "no banner over the play screen";
    EXPECT_GT(share(play, {0.53f, 0.86f, 0.63f, 0.93f}, buttonGreen), 0.6f) << "the grenade button in the open";
}

// The controls hint at a level's start lies over the world in light letters inside a dark ring,
// so it reads on the sky (and its clouds) as on the grass.
TEST_F(Screenshots, TheControlsHintReadsOnSkyAndOnGrass) {
    struct Case {
        const char* pitch;
        const char* file;
        bool (*behind)(Color);
    };
    const Case cases[] = {
        {"25", "level-0-hint-sky.png", [](Color c) { return c.b > c.r + 0.05f && brightness(c) > 0.45f; }},
        {"-40", "level-0-hint-grass.png", grass},
    };
    const Region line{0.015f, 0.285f, 0.33f, 0.33f};
    const Region beside{0.36f, 0.285f, 0.5f, 0.33f};
    const auto ring = [](Color c) { return brightness(c) < 0.15f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PixelImage p =
            shot(kNoAds + std::string("--level 0 --press 'Play Button' --pitch ") + c.pitch + " " + kSettled, c.file);
        EXPECT_GT(share(p, beside, c.behind), 0.9f) << "the world behind the line";
        EXPECT_LT(share(p, beside, ring), 0.01f);
        EXPECT_GT(share(p, line, textWhite), 0.04f) << "the letters";
        EXPECT_GT(share(p, line, ring), 0.04f) << "their dark ring";
    }
}

TEST_F(Screenshots, ADeerInFrontOfTheCameraShowsItsCoat) {
    const PixelImage deer = shot(
        kNoAds + std::string("--level 0 --press 'Play Button' --look-at 'STAG 1' ") + kSettled, "level-0-stag.png");
    const PixelImage away =
        shot(kNoAds + std::string("--level 0 --press 'Play Button' ") + kSettled, "level-0-away.png");
    // Framed from a few metres, the stag stands in the middle of the picture.
    const Region middle{0.46f, 0.45f, 0.54f, 0.54f};
    EXPECT_GT(share(deer, middle, coat), 0.12f) << "the stag's brown coat";
    EXPECT_LT(share(away, middle, coat), 0.02f) << "where no deer stands there is no coat";
    EXPECT_LT(share(deer, {0.05f, 0.42f, 0.2f, 0.58f}, coat), 0.02f) << "the coat is the deer's alone";
    EXPECT_GT(share(deer, kSkyBand, sky), 0.5f);
}

TEST_F(Screenshots, TheRangerOfLevelOneStandsInHisKhakiShirtAndGreenTrousers) {
    const PixelImage p = shot(kNoAds + std::string("--level 1 --press 'Play Button' --look-at Ranger ") + kSettled,
                              "level-1-ranger.png");
    // Framed from a few metres at his middle: the shirt just above the picture's middle, the
    // trousers below it.
    EXPECT_GT(share(p, {0.485f, 0.43f, 0.515f, 0.48f}, khaki), 0.4f) << "his shirt";
    EXPECT_GT(share(p, {0.485f, 0.55f, 0.515f, 0.6f}, trousers), 0.3f) << "his trousers";
    EXPECT_LT(share(p, {0.485f, 0.66f, 0.515f, 0.72f}, trousers), 0.05f) << "and the meadow under his boots";
    EXPECT_LT(share(p, {0.05f, 0.45f, 0.35f, 0.65f}, khaki), 0.01f) << "the khaki is his alone";
}

// The headshot badge, shown where a head hit puts it: yellow lettering on a dark red ribbon,
// and the countdown's white digits stay plain text beside it.
TEST_F(Screenshots, TheHeadshotBadgeShowsItsLettering) {
    const PixelImage p = shot(kNoAds + std::string("--level 0 --press 'Play Button' --show PlayMode/Headshot ") + kSettled,
                              "level-0-headshot.png");
    const Region badge{0.37f, 0.25f, 0.63f, 0.36f};
    const auto lettering = [](Color c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.35f; };
    const auto ribbon = [](Color c) { return c.r > 0.45f && c.g < 0.2f && c.b < 0.2f; };
    const float letters = share(p, badge, lettering);
    EXPECT_GT(letters, 0.08f) << "the letters";
    EXPECT_LT(letters, 0.6f) << "letters, not a yellow bar";
    EXPECT_GT(share(p, badge, ribbon), 0.2f) << "the red ribbon between and round them";
    EXPECT_GT(share(p, {0.66f, 0.25f, 0.76f, 0.36f}, sky), 0.9f) << "the sky beside the badge";
}

// Each weapon of the menu's vault shows a picture of its own model.
TEST_F(Screenshots, TheVaultShowsAPictureOfEachWeapon) {
    const PixelImage p = shot("--scene 'Main Menue' --ads=off --frames 30 --press 'Store Button' --press 'Vault Button'",
                              "menu-vault.png");
    for (int slot = 0; slot < 7; ++slot) {
        SCOPED_TRACE(slot);
        // Slot boxes 180 px apart from x = 100, the thumbnail 130 x 100 px round y = 330.
        const float x = (100.0f + 180.0f * static_cast<float>(slot)) / 1280.0f;
        const Region thumb{x - 0.045f, 0.4f, x + 0.045f, 0.52f};
        std::set<uint32_t> shades;
        const auto w = static_cast<float>(p.width), h = static_cast<float>(p.height);
        for (int py = static_cast<int>(thumb.y0 * h); py < static_cast<int>(thumb.y1 * h); ++py) {
            for (int px = static_cast<int>(thumb.x0 * w); px < static_cast<int>(thumb.x1 * w); ++px) {
                const Color c = p.at(px, py);
                shades.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                              static_cast<uint32_t>(c.b * 255));
            }
        }
        EXPECT_GT(shades.size(), 12u) << "a model in several shades, not a flat box";
    }
    const Region pistol{0.03f, 0.4f, 0.13f, 0.52f};
    EXPECT_GT(share(p, pistol, steel), 0.1f) << "the pistol's dark steel";
    EXPECT_GT(share(p, pistol, [](Color c) { return c.r > c.g + 0.1f && c.g > c.b; }), 0.03f) << "its wooden grip";
}

// The menu starts level 0; a picture of every other frame of the loading screen shows the bar
// growing through the preparation's steps.
TEST_F(Screenshots, TheLoadingBarGrowsThroughTheLoadOfLevelZero) {
    shot("--scene 'Main Menue' --ads=off --press 'Play Button' --press 'Play Button' --press 'Level 1 Button' "
         "--press 'Play Button' --frames 40 --screenshot-every 2",
         "loading.png");
    // The bar's middle row on the loading panel, from its left end to its right end.
    constexpr Region kBarRow{0.336f, 0.513f, 0.664f, 0.515f};
    std::set<int> lengths;
    for (int frame = 0; frame < 40; frame += 2) {
        const auto p = PixelImage::readPng(kShots / ("loading-" + std::to_string(frame) + ".png"));
        ASSERT_TRUE(p) << frame;
        const float filled = share(*p, kBarRow, accent);
        if (filled > 0) lengths.insert(static_cast<int>(std::lround(filled * 420)));
    }
    EXPECT_GE(lengths.size(), 3u) << "fill lengths seen: " << lengths.size();
}

// Through the sniper's scope the stag framed from a few metres fills the lens: a dark ring round
// the view, and the deer at least four times as large as with the sights down.
TEST_F(Screenshots, TheSnipersScopeMagnifiesTheDeerInsideADarkRing) {
    const std::string sniper = std::string(kNoAds) +
        "--level 0 --press 'Play Button' --press 'Vault Button' --press 'Sniper Button' --press 'Play Button' "
        "--look-at 'STAG 1' ";
    const PixelImage plain = shot(sniper + kSettled, "level-0-sniper.png");
    const PixelImage scoped = shot(sniper + "--hold Fire2 " + kSettled, "level-0-scope.png");
    const Region whole{0, 0, 1, 1};
    const float deer = share(plain, whole, coat), magnified = share(scoped, whole, coat);
    // Some of the coat lies in the stag's own shadow (belly, far legs): fewer coat pixels, not no deer.
    EXPECT_GT(deer, 0.0015f) << "the stag in view with the sights down";
    EXPECT_GE(magnified, 4 * deer) << "sights down " << deer << ", through the scope " << magnified;
    const auto dark = [](Color c) { return brightness(c) < 0.06f; };
    for (const Region ring : {Region{0, 0.3f, 0.12f, 0.66f}, Region{0.9f, 0.5f, 1, 0.6f}, Region{0.2f, 0, 0.26f, 0.08f}}) {
        EXPECT_GT(share(scoped, ring, dark), 0.95f) << "the scope's black ring";
        EXPECT_LT(share(plain, ring, dark), 0.05f) << "which the open view has not";
    }
    EXPECT_LT(share(scoped, {0.4f, 0.4f, 0.6f, 0.6f}, dark), 0.3f) << "the lens itself is clear";
}

// "Free Coins" plays a rewarded video over the whole menu; a click on the Store button under it
// goes to the ad, not to the menu, which is still on its main panel when the video has ended.
// Without ads the same click opens the store.
TEST_F(Screenshots, ARewardedVideoCoversTheMenuAndTakesItsClicks) {
    // The Store button of the main panel, in window pixels.
    const std::string clickStore = "--tap 640,390@4";
    const std::string run = "--scene 'Main Menue' --press 'Free Coins Button@2.5' " + clickStore +
                            " --frames 510 --screenshot-every 300";
    const PixelImage after = shot(run, "free-coins.png");
    const auto during = PixelImage::readPng(kShots / "free-coins-300.png");
    ASSERT_TRUE(during);
    const auto adBackdrop = [](Color c) { return c.b > c.r + 0.05f && brightness(c) < 0.2f; };
    EXPECT_GT(share(*during, {0, 0.2f, 1, 1}, adBackdrop), 0.9f) << "the video's backdrop over everything";
    EXPECT_LT(share(*during, {0.4f, 0.36f, 0.6f, 0.44f}, accent), 0.01f) << "no menu button shows through";
    const auto mark = [](Color c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.3f; };
    EXPECT_GT(share(*during, {0.02f, 0.03f, 0.17f, 0.09f}, mark), 0.4f) << "its \"Test ad\" mark";
    EXPECT_GT(share(*during, {0.3f, 0.6f, 0.7f, 0.67f}, mark), 0.01f) << "its countdown";
    const auto forestDark = [](Color c) { return c.g > c.r && c.g > c.b && brightness(c) < 0.15f; };
    EXPECT_GT(share(after, {0.02f, 0.3f, 0.3f, 0.8f}, forestDark), 0.95f)
        << "the video over, the menu is on its main panel: the click did not reach the store";
    const PixelImage noAds = shot("--scene 'Main Menue' --ads=off " + clickStore + " --frames 300", "no-ads-click.png");
    EXPECT_GT(share(noAds, {0.25f, 0.18f, 0.75f, 0.3f}, sky), 0.5f) << "without an ad the click opens the store";
}

// Restarting a level from the pause panel (once the pause's video is over) brings an
// interstitial: marked "Test ad", its close button up a few seconds in, and up until that button
// is tapped, when the level shows again.
TEST_F(Screenshots, AnInterstitialOffersItsCloseLateAndStaysUntilClosed) {
    const std::string run =
        "--level 0 --press 'Play Button' --press 'Pause Button@4' --press 'Restart Button@10' --tap 1224,56@21 "
        "--frames 1320 --screenshot-every 60";
    const PixelImage after = shot(run, "interstitial.png");
    const auto adBackdrop = [](Color c) { return c.b > c.r + 0.05f && brightness(c) < 0.2f; };
    const auto mark = [](Color c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.3f; };
    const auto closeDisc = [](Color c) { return brightness(c) > 0.85f; };
    const Region close{0.93f, 0.03f, 0.98f, 0.12f};
    struct Moment {
        int frame;
        bool closeOffered;
    };
    // One second in, and ten.
    for (const Moment m : {Moment{660, false}, Moment{1200, true}}) {
        SCOPED_TRACE(m.frame);
        const auto p = PixelImage::readPng(kShots / ("interstitial-" + std::to_string(m.frame) + ".png"));
        ASSERT_TRUE(p);
        EXPECT_GT(share(*p, {0, 0.2f, 1, 1}, adBackdrop), 0.9f) << "the ad over the whole game";
        EXPECT_GT(share(*p, {0.02f, 0.03f, 0.17f, 0.09f}, mark), 0.4f) << "its \"Test ad\" mark";
        EXPECT_EQ(share(*p, close, closeDisc) > 0.3f, m.closeOffered) << "its close button";
    }
    EXPECT_LT(share(after, {0, 0.2f, 1, 1}, adBackdrop), 0.1f) << "closed, the level shows again";
}

// With automatic firing switched off in the settings, one shot of the pistol into the ground
// at the player's feet leaves a dark mark there.
TEST_F(Screenshots, AShotIntoTheGroundLeavesAMark) {
    const std::string lookDown =
        std::string(kNoAds) + "--level 0 --press 'Play Button' --press 'Settings Button' --press 'Automatic Firing Toggle' "
        "--press 'Back Button' --pitch -40 ";
    const PixelImage before = shot(lookDown + kSettled, "level-0-ground.png");
    const PixelImage after = shot(lookDown + "--hold Fire " + kSettled, "level-0-ground-shot.png");
    const Region aim{0.46f, 0.44f, 0.54f, 0.56f};
    const auto mark = [](Color c) { return brightness(c) < 0.12f; };
    EXPECT_LT(share(before, aim, mark), 0.01f) << "bare grass where the view points";
    EXPECT_GT(share(after, aim, mark), 0.02f) << "the bullet's mark in it (one pistol bullet's)";
    EXPECT_GT(share(after, {0.3f, 0.44f, 0.4f, 0.56f}, grass), 0.9f) << "and grass round it";
}

// Looking down at the meadow the grass shows a grain and patches, not one flat green; looking
// up, clouds drift across a blue sky.
TEST_F(Screenshots, TheMeadowHasAGrainAndTheSkyHasClouds) {
    const std::string play = "--level 0 --press 'Play Button' ";
    const PixelImage down = shot(play + "--pitch -40 " + kSettled, "level-0-meadow.png");
    const Region meadow{0.2f, 0.3f, 0.55f, 0.6f};
    EXPECT_GT(share(down, meadow, grass), 0.9f) << "grass where the view points";
    EXPECT_GT(brightnessSpread(down, meadow), 0.06f) << "with darker and lighter patches in it";

    const PixelImage up = shot(play + "--pitch 25 " + kSettled, "level-0-clouds.png");
    const Region heaven{0.15f, 0.12f, 0.8f, 0.55f};
    // The clear sky is a deep blue, far bluer than red; clouds whiten it.
    const auto cloud = [](Color c) { return brightness(c) > 0.6f && c.b - c.r < 0.35f; };
    const auto clear = [](Color c) { return c.b > c.r + 0.3f; };
    EXPECT_GT(share(up, heaven, cloud), 0.02f) << "some cloud";
    EXPECT_GT(share(up, heaven, clear), 0.25f) << "with clear blue sky between";
}

// From the water the lake's surface ripples in the sun, and its bank is a band of dark mud
// below the grass.
TEST_F(Screenshots, TheLakeRipplesBelowAMuddyBank) {
    const PixelImage p = shot(std::string("--level 0 --press 'Play Button' --look-at Water ") + kSettled,
                              "level-0-lake.png");
    const Region water{0.05f, 0.55f, 0.55f, 0.85f};
    const auto blue = [](Color c) { return c.b > c.r + 0.1f && c.b >= c.g; };
    EXPECT_GT(share(p, water, blue), 0.9f) << "water below the bank";
    EXPECT_GT(brightnessSpread(p, water), 0.03f) << "and ripples on it";
    const auto mud = [](Color c) { return c.r > c.g && c.g > c.b && c.r - c.b > 0.05f && brightness(c) < 0.35f; };
    EXPECT_GT(share(p, {0.0f, 0.42f, 1.0f, 0.47f}, mud), 0.15f) << "the muddy bank across the view";
    EXPECT_LT(share(p, water, mud), 0.01f);
}

// --- a tree's shadow on open ground -----------------------------------------------------------

// The crowns of the map's trees as balls in world metres: what throws the shadows a player sees
// on the ground (a trunk's is a thin stripe).
class Crowns {
  public:
    explicit Crowns(const GameMap& map) {
        for (const MapTree& t : map.scenery().trees) {
            const Quaternion turn = Quaternion::euler(0, t.yaw, 0);
            for (const PropModels::CrownBall& b : PropModels::crown(t.model))
                balls_.push_back({t.position + turn * (b.centre * t.scale), b.radius * t.scale});
        }
    }
    /// Whether the sunlight, travelling along `light`, meets a crown on its way to the point.
    bool shade(Vector3 point, Vector3 light) const {
        for (const PropModels::CrownBall& b : balls_) {
            const float along = Vector3::dot(b.centre - point, -light);
            if (along > 0 && (point - light * along - b.centre).magnitude() < b.radius) return true;
        }
        return false;
    }
    const std::vector<PropModels::CrownBall>& balls() const { return balls_; }

  private:
    std::vector<PropModels::CrownBall> balls_;
};

/// A view of one crown's shadow on a clearing's floor, the sun behind the tree: the shadow's
/// middle, sunlit ground just past its tip toward the camera, and the camera farther on.
struct ShadowView {
    Vector3 shade, sunlit, eye, target;
};

// The first crown round level 0's clearing whose shadow falls on bare ground, with bare sunlit
// ground just past the shadow's tip; none when the map has no such tree.
std::optional<ShadowView> findShadowView(const GameMap& map, Vector3 light) {
    const Crowns crowns(map);
    const Vector3 centre = map.areaCentre(0);
    // Nothing standing within a couple of metres: the ground itself shows there.
    std::vector<Vector3> standing;
    for (const MapTree& t : map.scenery().trees) standing.push_back(t.position);
    for (const MapRock& r : map.scenery().rocks) standing.push_back(r.position);
    for (const MapBush& b : map.scenery().bushes) standing.push_back(b.position);
    const auto bare = [&](Vector3 p) {
        return std::none_of(standing.begin(), standing.end(), [&](Vector3 s) {
            return Vector2{s.x - p.x, s.z - p.z}.magnitude() < 2.5f;
        });
    };
    const Vector3 across = Vector3{light.x, 0, light.z}.normalized(), side{-across.z, 0, across.x};
    const auto onGround = [&](Vector3 p) { return Vector3{p.x, map.groundHeight(p.x, p.z), p.z}; };
    for (const PropModels::CrownBall& ball : crowns.balls()) {
        if ((ball.centre - centre).magnitude() > map.data().areas[0].radius + 15) continue;
        // Where the sunlight through the ball's middle meets the ground, and where the sun
        // reaches the ground again past it, toward the clearing's middle.
        Vector3 shade = ball.centre;
        for (int i = 0; i < 3; ++i) shade = onGround(ball.centre + light * ((ball.centre.y - shade.y) / -light.y));
        if (Vector3::dot(centre - shade, across) <= 0 || !bare(shade) || !crowns.shade(shade, light)) continue;
        float past = 0.5f;
        while (past < 20 && crowns.shade(onGround(shade + across * past), light)) past += 0.5f;
        const Vector3 sunlit = onGround(shade + across * (past + 2.0f));
        bool lit = bare(sunlit);
        for (const Vector3 d : {across, -across, side, -side}) lit = lit && !crowns.shade(onGround(sunlit + d * 1.5f), light);
        if (!lit) continue;
        const Vector3 eye = onGround(sunlit + across * 7.0f) + Vector3{0, 3.5f, 0};
        return ShadowView{shade, sunlit, eye, (shade + sunlit) * 0.5f};
    }
    return std::nullopt;
}

// Where a world point lands in a picture of the game's camera (60 degrees high) at eye, looking
// at target: the square of `half` pixels round it.
Region around(Vector3 world, const ShadowView& v, const PixelImage& p, float half) {
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    const auto view = engine::Matrix4::view(v.eye, Quaternion::lookRotation(v.target - v.eye));
    const Vector3 ndc = (engine::Matrix4::perspective(60, w / h, 0.3f, GameplayDressing::kViewDistance) * view).projectPoint(world);
    const float x = (ndc.x + 1) * 0.5f, y = (1 - ndc.y) * 0.5f;
    return {x - half / w, y - half / h, x + half / w, y + half / h};
}

float meanBrightness(const PixelImage& p, Region r) {
    float sum = 0;
    int n = 0;
    const auto w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (int y = static_cast<int>(r.y0 * h); y < static_cast<int>(r.y1 * h); ++y) {
        for (int x = static_cast<int>(r.x0 * w); x < static_cast<int>(r.x1 * w); ++x, ++n) sum += brightness(p.at(x, y));
    }
    return n ? sum / static_cast<float>(n) : 0;
}

// A tree at the edge of level 0's clearing with the sun behind it: the ground in its crown's
// shadow is clearly darker than the sunlit ground just past the shadow's tip; drawn without
// shadows the same spot is as bright as its neighbour.
TEST_F(Screenshots, AShadowDarkensTheGroundUnderATree) {
    std::string error;
    const auto map = GameMap::shared(MapDataLoader::defaultFile(), error);
    ASSERT_TRUE(map) << error;
    const Vector3 light = Quaternion::euler(GameplayDressing::kSunAngles) * Vector3::forward();
    const auto view = findShadowView(*map, light);
    ASSERT_TRUE(view) << "no crown of level 0's edge throws its shadow onto the open floor";
    std::ostringstream at;
    at << "--view " << view->eye.x << ',' << view->eye.y << ',' << view->eye.z << ',' << view->target.x << ','
       << view->target.y << ',' << view->target.z << ' ';
    const std::string play = kNoAds + std::string("--level 0 --press 'Play Button' ") + at.str();
    const PixelImage shadowed = shot(play + kSettled, "level-0-shadow.png");
    const PixelImage plain = shot(play + "--no-shadows " + kSettled, "level-0-no-shadow.png");
    const Region shade = around(view->shade, *view, shadowed, 14), sunlit = around(view->sunlit, *view, shadowed, 14);
    EXPECT_GT(share(shadowed, sunlit, grass), 0.9f) << "sunlit grass past the shadow's tip";
    const float dark = meanBrightness(shadowed, shade), bright = meanBrightness(shadowed, sunlit);
    EXPECT_LT(dark, bright * 0.7f) << "in the shadow " << dark << ", in the sun " << bright;
    const float plainDark = meanBrightness(plain, shade), plainBright = meanBrightness(plain, sunlit);
    EXPECT_GT(plainDark, plainBright * 0.9f) << "without shadows: " << plainDark << " beside " << plainBright;
}

// The share of a region's pixels that two pictures of the same frame draw differently, and
// among those the share the first draws in a green of the meadow.
struct Difference {
    float changed = 0, greenWhereChanged = 0;
};
Difference differenceOf(const PixelImage& a, const PixelImage& b, Region r) {
    int changed = 0, green = 0, all = 0;
    for (int y = static_cast<int>(r.y0 * static_cast<float>(a.height)); y < static_cast<int>(r.y1 * static_cast<float>(a.height)); ++y) {
        for (int x = static_cast<int>(r.x0 * static_cast<float>(a.width)); x < static_cast<int>(r.x1 * static_cast<float>(a.width)); ++x) {
            const Color p = a.at(x, y), q = b.at(x, y);
            ++all;
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 0.08f) continue;
            ++changed;
            green += p.g > p.r && p.g > p.b ? 1 : 0;
        }
    }
    return {all ? static_cast<float>(changed) / static_cast<float>(all) : 0,
            changed ? static_cast<float>(green) / static_cast<float>(changed) : 0};
}

// Tufts of grass stand on the meadow round the hunter's feet, green like it, and none far off:
// the same frame drawn with and without them differs near the camera and not by the trees.
TEST_F(Screenshots, GrassTuftsStandNearTheHunterAndNotFarOff) {
    const std::string play = kNoAds + std::string("--level 0 --press 'Play Button' --pitch -20 ") + kSettled;
    const PixelImage with = shot(play, "level-0-grass.png");
    const PixelImage without = shot(play + " --no-grass", "level-0-no-grass.png");
    // Below the middle of the view the ground lies 2-6 m off; the top band is the woods' edge,
    // 60 m and more away.
    const Region near{0.05f, 0.55f, 0.6f, 0.8f}, far{0.0f, 0.08f, 1.0f, 0.17f};
    const Difference close = differenceOf(with, without, near), distant = differenceOf(with, without, far);
    EXPECT_GT(close.changed, 0.025f) << "tufts in front of the camera";
    EXPECT_GT(close.greenWhereChanged, 0.95f) << "green blades";
    EXPECT_LT(distant.changed, 0.002f) << "none out at the trees";
}

// --- the fog of a nearer view -----------------------------------------------------------------

/// A crown of the map's woods `distance` metres (give or take 3) from above level 0's
/// clearing, with nothing between: no other crown and no hill on the line from the eye.
struct FarView {
    Vector3 eye, target;
};
std::optional<FarView> findFarCrown(const GameMap& map, float distance) {
    const Crowns crowns(map);
    const Vector3 middle = map.areaCentre(0);
    const Vector3 eye{middle.x, map.groundHeight(middle.x, middle.z) + 20, middle.z};
    const auto clear = [&](Vector3 target, float radius) {
        const Vector3 to = target - eye;
        const float length = to.magnitude();
        const Vector3 along = to * (1.0f / length);
        for (const PropModels::CrownBall& b : crowns.balls()) {
            const float t = Vector3::dot(b.centre - eye, along);
            if (t > 0 && t < length - radius - 1 && (eye + along * t - b.centre).magnitude() < b.radius + 1) return false;
        }
        for (float t = 2; t < length - radius; t += 2) {
            const Vector3 p = eye + along * t;
            if (p.y < map.groundHeight(p.x, p.z) + 1) return false;
        }
        return true;
    };
    for (const PropModels::CrownBall& b : crowns.balls()) {
        if (std::abs((b.centre - eye).magnitude() - distance) < 3 && b.radius > 1.2f && clear(b.centre, b.radius))
            return FarView{eye, b.centre};
    }
    return std::nullopt;
}

Color meanColour(const PixelImage& p, Region r) {
    Color sum{0, 0, 0, 0};
    int n = 0;
    const auto w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (int y = static_cast<int>(r.y0 * h); y < static_cast<int>(r.y1 * h); ++y) {
        for (int x = static_cast<int>(r.x0 * w); x < static_cast<int>(r.x1 * w); ++x, ++n) {
            const Color c = p.at(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
        }
    }
    const float k = n ? 1.0f / static_cast<float>(n) : 0;
    return {sum.r * k, sum.g * k, sum.b * k, 1};
}

float colourDistance(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// At Low the view reaches 150 m and the fog closes in to end at 135 m: a tree's crown 131 m off
// is nearly the fog's colour there, where at High (fog to 320 m) the same crown is still green.
TEST_F(Screenshots, AtLowTheFogHidesACrownNearTheEndOfTheView) {
    std::string error;
    const auto map = GameMap::shared(MapDataLoader::defaultFile(), error);
    ASSERT_TRUE(map) << error;
    const auto view = findFarCrown(*map, 131);
    ASSERT_TRUE(view) << "no crown 131 m from above level 0's clearing is in plain sight";
    std::ostringstream at;
    at << "--view " << view->eye.x << ',' << view->eye.y << ',' << view->eye.z << ',' << view->target.x << ','
       << view->target.y << ',' << view->target.z << ' ';
    const std::string play = kNoAds + std::string("--level 0 --press 'Play Button' ") + at.str();
    const PixelImage low = shot(play + "--quality low " + kSettled, "level-0-far-crown-low.png");
    const PixelImage high = shot(play + "--quality high " + kSettled, "level-0-far-crown-high.png");
    const ShadowView frame{{}, {}, view->eye, view->target};
    const Region crown = around(view->target, frame, low, 3);
    const Color fog = engine::RenderSettings{}.fogColor;
    const Color lowCrown = meanColour(low, crown), highCrown = meanColour(high, crown);
    EXPECT_LT(colourDistance(lowCrown, fog), 0.05f)
        << "at Low the crown is " << lowCrown.r << ',' << lowCrown.g << ',' << lowCrown.b;
    EXPECT_GT(colourDistance(highCrown, fog), 0.15f)
        << "at High the crown is " << highCrown.r << ',' << highCrown.g << ',' << highCrown.b;
    EXPECT_GT(highCrown.g, highCrown.b) << "a green crown at High";
}

TEST(OffscreenDriver, DrawsWithoutAnyDisplay) {
    const auto file = kShots / "offscreen.png";
    ASSERT_EQ(shoot("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",
                    kNoAds + std::string("--level 0 --press 'Play Button' ") + kSettled, file),
              0)
        << "see " << file << ".log";
    const auto p = PixelImage::readPng(file);
    ASSERT_TRUE(p);
    EXPECT_GT(share(*p, kSkyBand, sky), 0.9f);
}

// The largest resident size of any program run so far from this test, in KB.
long largestChildKb() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// An offscreen swap never holds the game back; the driver must not be left gathering frame after
// frame of work (a leak in all but name: 1.1 GB after 150 frames on two rasteriser threads).
TEST(OffscreenDriver, HoldsItsMemoryHoweverManyFramesItDraws) {
    const auto file = kShots / "offscreen-frames.png";
    // The address sanitizer keeps freed blocks out of use in a quarantine of up to 256 MB, which
    // the driver's churn of freed frame data fills: held small here, so what is counted is what
    // the game and the driver hold (elsewhere the setting does nothing).
    const std::string offscreen = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=8 "
                                  "SDL_VIDEODRIVER=offscreen";
    ASSERT_EQ(shoot(offscreen, "--level 0 --press 'Play Button' --frames 20", file), 0) << "see " << file << ".log";
    const long fewFrames = largestChildKb();
    ASSERT_EQ(shoot(offscreen, std::string("--level 0 --press 'Play Button' ") + kSettled, file), 0);
    const long manyFrames = largestChildKb();
    EXPECT_LT(manyFrames, fewFrames + 100 * 1024) << "KB after 20 frames: " << fewFrames;
}

}  // namespace

namespace {

// The progress notice's band along the top edge: a dark brick red.
bool noticeRed(Color c) {
    return c.r > c.g + 0.15f && c.r > c.b + 0.15f && brightness(c) < 0.4f;
}
constexpr Region kNoticeBand{0.3f, 0.008f, 0.7f, 0.03f};

// The lock another copy of the game would hold on the folder `shoot` gives `name`, held by
// flock(1) for as long as the game runs.
std::string folderLockedBy(const std::string& name) {
    const std::filesystem::path data = kShots / (std::filesystem::path(name).stem().string() + "-data");
    // The sanitizer's setting that shoot() puts first must reach the game, past the mkdir.
    return "mkdir -p '" + data.string() + "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' flock '" +
           data.string() + "'";
}

}  // namespace

TEST_F(Screenshots, WhileProgressCannotBeSavedTheMenuAndTheHudSaySo) {
    const PixelImage plain = shot("--scene 'Main Menue' --ads=off --frames 10", "menu-saving.png");
    EXPECT_LT(share(plain, kNoticeBand, noticeRed), 0.05f) << "no notice while the store saves";
    struct Case {
        const char* name;
        const char* arguments;
    };
    for (const Case& c : {Case{"menu-locked.png", "--scene 'Main Menue' --ads=off --frames 10"},
                          Case{"hud-locked.png", "--level 2 --ads=off --frames 150 --press 'Play Button'"}}) {
        SCOPED_TRACE(c.name);
        const auto file = kShots / c.name;
        ASSERT_EQ(shoot(folderLockedBy(c.name), c.arguments, file), 0) << "see " << file.string() << ".log";
        const auto p = PixelImage::readPng(file);
        ASSERT_TRUE(p);
        const float band = share(*p, kNoticeBand, noticeRed);
        EXPECT_GT(band, 0.5f) << "the notice's band over the top of the screen";
        EXPECT_GT(share(*p, kNoticeBand, textWhite) + share(*p, kNoticeBand, straw), 0.01f) << "its words";
        EXPECT_LT(band, 0.97f) << "words on the band, not a bare bar";
    }
}
