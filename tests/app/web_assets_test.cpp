// The web build's packed copies of what the desktop build baked (antler-pack, antler-sound-pack):
// each reads back as its original, at a fraction of its size.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nav/nav_mesh.h"
#include "engine/render/font_file.h"

namespace {

const std::filesystem::path kWeb = ANTLER_WEB_ASSET_DIR;

TEST(WebAssets, ThePackedNavmeshAndFontAtlasReadAsTheBakedFiles) {
    struct Case {
        std::filesystem::path baked, packed;
        // Captureless lambdas convert to this plain function pointer, so one loop can serve two
        // loaders of different types; error carries a loader's message out to the failure text.
        bool (*same)(const std::filesystem::path&, const std::filesystem::path&, std::string&);
    };
    const Case cases[] = {
        {ANTLER_NAVMESH_FILE, kWeb / "map.navmesh",
         [](const std::filesystem::path& a, const std::filesystem::path& b, std::string& error) {
             const auto x = engine::NavMesh::loadFile(a, error);
             // The packed copy is loaded only once the baked one has, so a failed baked load
             // leaves its own message in error. Equality is judged on the re-serialized bytes, not
             // on the files, whose sizes differ.
             const auto y = x ? engine::NavMesh::loadFile(b, error) : nullptr;
             return y && x->serialize() == y->serialize();
         }},
        {ANTLER_GLYPH_FILE, kWeb / "glyphs/DejaVuSans.glyphs",
         [](const std::filesystem::path& a, const std::filesystem::path& b, std::string& error) {
             const auto x = engine::FontFile::read(a, error);
             const auto y = x ? engine::FontFile::read(b, error) : std::nullopt;
             return y && engine::FontFile::encode(*x) == engine::FontFile::encode(*y);
         }},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(c.same(c.baked, c.packed, error)) << c.packed << ": " << error;
        // Multiplying keeps this in whole numbers: against 3000 baked bytes, 999 packed bytes pass
        // and 1000 fail.
        EXPECT_LT(std::filesystem::file_size(c.packed) * 3, std::filesystem::file_size(c.baked)) << c.packed;
    }
}

}  // namespace
