// What the game's sounds cost at load: the baked clips read from the build's files (the
// desktop's WAV files, and the Ogg Vorbis files the web build downloads, decoded whole), against
// rendering every recipe as start-up once did; and a whole gameplay scene load headless, with
// the map and its navmesh already made by the process or made afresh.
#include <benchmark/benchmark.h>

#include <any>

#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/audio/sound_catalogue.h"
#include "game/audio/sound_library.h"
#include "game/map/game_map.h"
#include "game/map/map_data_loader.h"
#include "game/map/map_nav_mesh.h"
#include "game/scenes/game_systems.h"
#include "game/scenes/gameplay_scene.h"

namespace {

void BM_LoadEveryClipFromTheBuildsFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundLibrary::load(SoundLibrary::builtFolder()));
}
BENCHMARK(BM_LoadEveryClipFromTheBuildsFiles)->Unit(benchmark::kMillisecond);

void BM_LoadEveryClipFromTheWebBuildsVorbisFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundLibrary::load(ANTLER_WEB_SOUND_DIR));
}
BENCHMARK(BM_LoadEveryClipFromTheWebBuildsVorbisFiles)->Unit(benchmark::kMillisecond);

void BM_RenderEveryClipFromItsRecipe(benchmark::State& state) {
    const auto clips = SoundCatalogue::clips();
    for (auto _ : state) {
        for (const SoundCatalogue::Clip& c : clips) benchmark::DoNotOptimize(SoundCatalogue::render(c));
    }
}
BENCHMARK(BM_RenderEveryClipFromItsRecipe)->Unit(benchmark::kMillisecond);

// The gameplay scene, prepared and built on a fresh runtime with the game's systems, as a
// headless run loads it (the clips already read once by the process, as the menu does; the map
// and its navmesh made by the first load, as a restart or the next level finds them).
void BM_LoadTheGameplaySceneHeadless(benchmark::State& state) {
    engine::Prefs::resetMemoryStore();
    SoundLibrary::shared();
    for (auto _ : state) {
        engine::Runtime rt;
        GameSystems::add(rt, {});
        rt.addScene({"Main Menue", nullptr, [](engine::Runtime&, std::any&) {}});
        rt.addScene(GameplayScene::builder({}));
        benchmark::DoNotOptimize(rt.loadSceneNow(1));
    }
}
BENCHMARK(BM_LoadTheGameplaySceneHeadless)->Unit(benchmark::kMillisecond);

// What the process's first gameplay load pays on top: the map generated from its file and the
// build's navmesh read and checked against it.
void BM_MakeTheMapAndFindItsNavMesh(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        const auto map = GameMap::load(MapDataLoader::defaultFile(), error);
        benchmark::DoNotOptimize(MapNavMesh::load(*map, {MapNavMesh::builtFile(), {}}));
    }
}
BENCHMARK(BM_MakeTheMapAndFindItsNavMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
