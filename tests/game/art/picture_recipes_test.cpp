/*
 * Holds picture recipes to account from two ends: small faulty JSON texts must be refused with an
 * exact message, and the shipped recipe file must load, paint and pack. The fault cases go through
 * errorOf and touch neither a file nor the font. The two tests of shipped recipes each load the
 * default file afresh, stop at once if it does not load, then paint every recipe by its index with
 * the one font that font() keeps.
 */
#include "game/art/picture_recipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/font.h"
#include "engine/render/picture_atlas.h"
#include "game/data/weapon_catalogue.h"
#include "game/scenes/hud_layout.h"

namespace {

// Loaded on the first call and kept until the process ends, so painting every recipe in two tests
// reads the font file once. The static holds the loaded object itself, which keeps the returned
// reference valid between calls.
const engine::Font& font() {
    static const auto f = engine::Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
    return *f;
}

// EXPECT_FALSE does not end the function, so a text that parses after all is printed and the
// caller still compares whatever message came back. The name "pictures.json" is only a label here:
// it is the prefix of every expected message.
std::string errorOf(const std::string& text) {
    std::string error;
    EXPECT_FALSE(PictureRecipes::parse(text, "pictures.json", error)) << text;
    return error;
}

TEST(PictureRecipes, AFaultyRecipeNamesTheFieldAndWhatIsWrong) {
    // Indexes in the messages count from 0, and a repeated name is blamed on the later picture,
    // pictures[1]. 1e39 is well-formed JSON but lies beyond the largest float, about 3.4e38, so it
    // is refused as not finite and not as a syntax fault. The polygon's four numbers make two
    // corners, one short of a triangle.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"pictures": 3})", "pictures.json: pictures: expected a list"},
        {R"({"pictures": [], "picture": []})", "pictures.json: picture: not a field of the pictures file"},
        {R"({"pictures": [{"name": "", "size": [8, 8], "draw": [{"fill": "#ffffff"}]}]})",
         "pictures.json: pictures[0].name: must not be empty"},
        {R"({"pictures": [{"name": "a", "size": [0, 10], "draw": [{"fill": "#ffffff"}]}]})",
         "pictures.json: pictures[0].size[0]: must lie in 1..512"},
        {R"({"pictures": [{"name": "a", "size": [8, 1e39], "draw": [{"fill": "#ffffff"}]}]})",
         "pictures.json: pictures[0].size[1]: expected a finite number"},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": []}]})",
         "pictures.json: pictures[0].draw: expected a list of drawing steps"},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"disc": [1, 2]}]}]})",
         "pictures.json: pictures[0].draw[0].disc: expected 3 numbers"},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"rect": [0, 0, 4, 4], "colour": "red"}]}]})",
         "pictures.json: pictures[0].draw[0].colour: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"disc": [1, 1, 1], "radius": 2}]}]})",
         "pictures.json: pictures[0].draw[0].radius: not a field of a disc"},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"disc": [1, 1, 1], "ring": [1, 1, 1, 2]}]}]})",
         "pictures.json: pictures[0].draw[0]: has both \"disc\" and \"ring\""},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"model": "Bazooka"}]}]})",
         "pictures.json: pictures[0].draw[0].model: no weapon model is named \"Bazooka\""},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"text": "Hi"}]}]})",
         "pictures.json: pictures[0].draw[0].at: missing"},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"polygon": [0, 0, 1, 1]}]}]})",
         "pictures.json: pictures[0].draw[0].polygon: expected x, y pairs of at least three corners"},
        {R"({"pictures": [{"name": "a", "size": [8, 8], "draw": [{"fill": "#000000"}]},
                          {"name": "a", "size": [8, 8], "draw": [{"fill": "#000000"}]}]})",
         "pictures.json: pictures[1].name: \"a\" is named twice"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(errorOf(text), expected);
    // rfind from position 0 can match only at the very start, so 0 means "begins with". The byte
    // offset that follows is left open, as it belongs to the JSON parser.
    EXPECT_EQ(errorOf("{").rfind("pictures.json: (file): not valid JSON at byte", 0), 0u);
}

// Every picture the scenes ask for has a recipe, and each paints something with detail in it.
TEST(PictureRecipes, TheShippedRecipesPaintEveryPictureTheGameUses) {
    std::string error;
    const auto recipes = PictureRecipes::load(PictureRecipes::defaultFile(), error);
    ASSERT_TRUE(recipes) << error;
    const auto names = recipes->names();
    // Names are matched exactly, capitals and spaces included. The lists added below may repeat a
    // name without harm, since each is only looked up.
    std::vector<std::string> used = {"headshot", "warning_too_close", "Lock", "button_fire",
                                     "reticle_aim", "reticle_hit", "Touch Fire", "Touch Move"};
    for (const WeaponEntry& w : WeaponCatalogue::kWeapons) used.emplace_back(w.picture);
    // Each control of the play screen's touch layout shows its icon.
    for (const auto& control : HudLayout::touchPlacements()) used.push_back("Touch " + control.name);
    // Checked one way only: a used name needs a recipe, while a recipe that nothing here asks for
    // passes.
    for (const std::string& name : used)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " has no recipe";
    for (size_t i = 0; i < recipes->size(); ++i) {
        SCOPED_TRACE(recipes->name(i));
        const engine::PixelImage p = recipes->paint(i, font());
        std::set<uint32_t> colours;
        size_t covered = 0;
        for (size_t at = 0; at < p.rgba.size(); at += 4) {
            // A fully clear pixel shows no colour, so whatever its red, green and blue hold must
            // not add to the count of shades.
            if (p.rgba[at + 3] == 0) continue;
            ++covered;
            // Packs the four bytes into one number so that the set counts distinct colours, alpha
            // included: opaque red, 255 0 0 255, becomes 0xFF0000FF. Two alphas of one hue thus
            // count as two.
            colours.insert(uint32_t{p.rgba[at]} << 24 | uint32_t{p.rgba[at + 1]} << 16 | uint32_t{p.rgba[at + 2]} << 8 |
                           p.rgba[at + 3]);
        }
        // Four bytes make a pixel. Of 4096 pixels, more than 204 must be covered; a picture of 8
        // colours or fewer must also cover fewer than 3686, which leaves about a tenth of it
        // clear.
        const size_t all = p.rgba.size() / 4;
        EXPECT_GT(covered, all / 20) << "covers a fair part of its picture";
        // A flat block would be one colour over all of it: a picture has shades, or a shape
        // standing on clear ground (the white icons).
        EXPECT_TRUE(colours.size() > 8 || covered < all * 9 / 10) << colours.size() << " colours";
    }
}

// The window packs every picture into its one atlas; one left out would draw as a plain box.
TEST(PictureRecipes, EveryShippedPictureFitsTheAtlas) {
    std::string error;
    const auto recipes = PictureRecipes::load(PictureRecipes::defaultFile(), error);
    ASSERT_TRUE(recipes) << error;
    std::vector<std::pair<std::string, engine::PixelImage>> pictures;
    for (size_t i = 0; i < recipes->size(); ++i) pictures.emplace_back(recipes->name(i), recipes->paint(i, font()));
    const engine::PictureAtlas atlas(std::move(pictures));
    // The count tells that something is absent or extra; the lookups after it tell which picture.
    // They take the names from the recipes because the painted list has been moved into the atlas.
    EXPECT_EQ(atlas.size(), recipes->size());
    for (size_t i = 0; i < recipes->size(); ++i) EXPECT_NE(atlas.find(recipes->name(i)), nullptr) << recipes->name(i);
}

}  // namespace
