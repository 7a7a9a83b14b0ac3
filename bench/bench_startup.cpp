// What the game's start pays for its text: the font as the build bakes it, read from its file,
// against rasterising the TrueType file and building the mip chain on the processor (what a
// start without the baked file falls back to; before the bake the atlas was twice as wide and
// the driver built its mipmaps).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/packed_file.h"
#include "engine/core/packed_file_writer.h"
#include "engine/render/font.h"

namespace {

void BM_ReadTheBakedFont(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::Font::loadBaked(ANTLER_GLYPH_FILE));
}
BENCHMARK(BM_ReadTheBakedFont)->Unit(benchmark::kMillisecond);

// The same atlas from a packed copy, as the web build downloads it: what unpacking costs.
void BM_ReadTheBakedFontPacked(benchmark::State& state) {
    std::string error;
    const auto raw = engine::PackedFile::read(ANTLER_GLYPH_FILE, error);
    const auto path = std::filesystem::temp_directory_path() / "bench_startup_packed.glyphs";
    if (!raw || !engine::PackedFileWriter::write(path, *raw, error)) return state.SkipWithError(error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(engine::Font::loadBaked(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadTheBakedFontPacked)->Unit(benchmark::kMillisecond);

void BM_RasteriseTheFont(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf"));
}
BENCHMARK(BM_RasteriseTheFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
