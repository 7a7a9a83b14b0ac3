// antler-font-bake: rasterises the game's font into its atlas with the whole mip chain and the
// glyph metrics, into the file the game reads at start (so a start neither rasterises glyphs
// nor builds mipmaps). The build runs it whenever the font file or the tool change; a glyph
// that does not fit the atlas fails the build.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/font_file.h"

int main(int argc, char** argv) {
    std::filesystem::path fontFile, outFile;
    CLI::App cli{"antler-font-bake: bakes the game's font atlas, its mip levels and glyph metrics"};
    cli.add_option("--font", fontFile, "The TrueType font (assets/fonts/DejaVuSans.ttf)")->required();
    cli.add_option("--out", outFile, "The baked file to write")->required();
    CLI11_PARSE(cli, argc, argv);

    const auto start = std::chrono::steady_clock::now();
    engine::LogCapture log;
    const auto font = engine::Font::load(fontFile);
    if (!font) return 1;
    if (log.count(engine::LogLevel::Warning) > 0) {
        std::fprintf(stderr, "antler-font-bake: %s: not every glyph fits the %d x %d atlas\n",
                     fontFile.string().c_str(), font->atlasWidth(), font->atlasHeight());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outFile.parent_path(), ec);
    std::string error;
    if (!engine::FontFile::write(font->layout(), outFile, error)) {
        std::fprintf(stderr, "antler-font-bake: %s\n", error.c_str());
        return 1;
    }
    size_t glyphs = 0;
    for (const engine::FontSize& s : font->layout().sizes) glyphs += s.glyphs.size();
    std::printf("antler-font-bake: %s: %d x %d, %zu mip levels, %zu sizes, %zu glyphs, %.2f MB in %.0f ms\n",
                outFile.string().c_str(), font->atlasWidth(), font->atlasHeight(), font->layout().levels.size(),
                font->layout().sizes.size(), glyphs, static_cast<double>(std::filesystem::file_size(outFile, ec)) / 1e6,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
