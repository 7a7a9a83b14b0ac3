// What the game's start pays for its text: the font as the build bakes it, read from its file,
// against rasterising the TrueType file and building the mip chain on the processor (what a
// start without the baked file falls back to; before the bake the atlas was twice as wide and
// the driver built its mipmaps).
#include <benchmark/benchmark.h>

#include "engine/render/font.h"

namespace {

void BM_ReadTheBakedFont(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::Font::loadBaked(ANTLER_GLYPH_FILE));
}
BENCHMARK(BM_ReadTheBakedFont)->Unit(benchmark::kMillisecond);

void BM_RasteriseTheFont(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Font::load(std::string(ANTLER_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf"));
}
BENCHMARK(BM_RasteriseTheFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
