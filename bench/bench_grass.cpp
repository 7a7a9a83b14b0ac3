// The ground cover's cost on the game thread: growing one cell's plants, and a frame of the field
// round a viewer walking across the game's map at a sprint (laying out the plants within reach,
// and growing the cells that come into reach).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/map/game_map.h"
#include "game/map/map_data_loader.h"
#include "game/scenes/grass_field.h"
#include "game/scenes/grass_scatter.h"

namespace {

const GameMap& gameMap() {
    static const std::shared_ptr<const GameMap> map = [] {
        std::string error;
        auto m = GameMap::load(MapDataLoader::defaultFile(), error);
        if (!m) engine::Log::error(error);
        return m ? m : GameMap::openField();
    }();
    return *map;
}

void BM_GrowACell(benchmark::State& state) {
    const GrassScatter scatter(gameMap());
    std::vector<GrassPlant> plants;
    plants.reserve(GrassScatter::kMostPlantsInACell);
    int cell = 0;
    for (auto _ : state) {
        // Cells along level 0's clearing and the woods east of it, a new one each time.
        scatter.grow(cell % 16, -3 + cell / 16 % 6, plants);
        benchmark::DoNotOptimize(plants.data());
        ++cell;
    }
}
BENCHMARK(BM_GrowACell);

void BM_GrassFieldFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt;
    const auto scatter = std::make_shared<const GrassScatter>(gameMap());
    auto& field =
        rt.createEntity("Grass").addComponentWith<GrassField>([&](GrassField& f) { f.scatter = scatter; });
    int frame = 0;
    size_t shown = 0;
    for (auto _ : state) {
        // 6 m/s east and back over 240 m of the map round level 0's clearing.
        const int step = frame % 4800;
        const float x = -120 + 0.1f * static_cast<float>(step < 2400 ? step : 4800 - step);
        field.gatherRound({x, gameMap().groundHeight(x, -20) + 1.7f, -20});
        shown += field.tufts().instances.size() + field.flowers().instances.size();
        ++frame;
    }
    state.counters["plants"] = benchmark::Counter(static_cast<double>(shown) / static_cast<double>(frame));
}
BENCHMARK(BM_GrassFieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
