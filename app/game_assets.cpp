#include "app/game_assets.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/asset_reader.h"
#include "game/art/picture_recipes.h"

std::string GameAssets::root() {
    // Installed next to the program, or the source tree's own folder during development.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
        if (std::filesystem::exists(beside / "fonts")) return beside.string();
    }
    return ANTLER_ASSET_DIR;
}

namespace {

// A folder of files the build makes: installed next to the program, or where the build wrote it.
std::filesystem::path builtFolder(const char* name, const char* built) {
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / "assets" / name;
        SDL_free(base);
        if (std::filesystem::exists(beside)) return beside;
    }
    return built;
}

}  // namespace

// The font as the build baked it; without that file (its fault logged by name) the text is
// rasterised from the font itself, a tenth of a second slower to start.
std::unique_ptr<engine::Font> GameAssets::font() {
    if (auto baked = engine::Font::loadBaked(builtFolder("glyphs", ANTLER_GLYPH_DIR) / "DejaVuSans.glyphs")) return baked;
    auto bytes = engine::AssetReader::read("fonts/DejaVuSans.ttf");
    return bytes ? engine::Font::fromBytes(std::move(*bytes)) : nullptr;
}

// The pictures the recipes name, from the files the build painted; a picture that cannot be
// read is reported by name and its images draw their plain colour.
std::unique_ptr<engine::PictureAtlas> GameAssets::pictures() {
    const auto bytes = engine::AssetReader::read("pictures/pictures.json");
    if (!bytes) return nullptr;
    std::string error;
    const auto recipes = PictureRecipes::parse(std::string(bytes->begin(), bytes->end()), "pictures/pictures.json", error);
    if (!recipes) {
        engine::Log::error(error);
        return nullptr;
    }
    return engine::PictureAtlas::load(builtFolder("pictures", ANTLER_PICTURE_DIR), recipes->names());
}
