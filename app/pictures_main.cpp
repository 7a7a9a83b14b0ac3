// antler-pictures: paints the game's pictures from their recipes (assets/pictures/pictures.json)
// into PNG files where the game loads them from. The build runs it whenever the recipes, the
// font or the generator change; a fault in the recipe file fails the build with the field named.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/font.h"
#include "engine/render/picture_atlas.h"
#include "game/art/picture_recipes.h"

// Loads the recipes and then the font before it touches the output folder, so a fault in either
// leaves earlier pictures as they were. It then paints the recipes in index order, each into the
// file name the atlas class gives for it. The first picture that cannot be written ends the run
// with exit code 1, and those painted before it stay on disk.
int main(int argc, char** argv) {
    std::filesystem::path recipeFile, fontFile, outFolder, stampFile;
    CLI::App cli{"antler-pictures: paints the game's pictures from their recipes"};
    cli.add_option("--recipes", recipeFile, "The recipe file (assets/pictures/pictures.json)")->required();
    cli.add_option("--font", fontFile, "The font lettering is set in")->required();
    cli.add_option("--out", outFolder, "The folder the PNG files go to")->required();
    cli.add_option("--stamp", stampFile, "A file touched once every picture is written");
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "Name each picture as it is painted (otherwise one summary line)");
    // Returns from main on --help or a bad command line, so the three required paths are set below
    // this point.
    CLI11_PARSE(cli, argc, argv);

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto recipes = PictureRecipes::load(recipeFile, error);
    if (!recipes) {
        std::fprintf(stderr, "antler-pictures: %s\n", error.c_str());
        return 1;
    }
    const auto font = engine::Font::load(fontFile);
    if (!font) {
        std::fprintf(stderr, "antler-pictures: %s: not a font\n", fontFile.string().c_str());
        return 1;
    }
    std::error_code ec;
    // With an error code this does not throw for a file system error; the picture writes below
    // report an unusable folder.
    std::filesystem::create_directories(outFolder, ec);
    for (size_t i = 0; i < recipes->size(); ++i) {
        const std::filesystem::path file = outFolder / engine::PictureAtlas::fileName(recipes->name(i));
        if (!recipes->paint(i, *font).writePng(file)) {
            std::fprintf(stderr, "antler-pictures: cannot write %s\n", file.string().c_str());
            return 1;
        }
        if (verbose)
            std::printf("antler-pictures: %zu/%zu %s\n", i + 1, recipes->size(), file.filename().string().c_str());
    }
    // Written last: a failed run has already returned and leaves the old stamp's time alone, so a
    // build comparing times sees the work as still to do.
    if (!stampFile.empty()) std::ofstream(stampFile) << recipes->size() << " pictures\n";
    std::printf("antler-pictures: %zu pictures in %.0f ms\n", recipes->size(),
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
