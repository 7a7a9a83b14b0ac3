// Cost of a preference write on the game thread. The game writes several keys every frame
// ("DelayTime", and the volumes and sensitivity while a settings panel is open), so a write must
// cost far less than a microsecond; the background writer's commits run meanwhile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace {

constexpr int kWritesPerRound = 10000;

// A store in a temporary folder of its own, removed afterwards.
class ScratchStore {
  public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "antler-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        store_ = engine::PreferenceStore::open(folder_ / "prefs.db");
    }
    ~ScratchStore() {
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    engine::PreferenceStore& store() { return *store_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

void reportPerWrite(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kWritesPerRound);
    state.counters["time_per_write"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWritesPerRound,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SetFloatSameKey(benchmark::State& state) {
    ScratchStore scratch;
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerRound; ++i)
            scratch.store().setFloat("DelayTime", static_cast<float>(i));
    }
    reportPerWrite(state);
}
BENCHMARK(BM_SetFloatSameKey);

void BM_SetFloatDifferentKeys(benchmark::State& state) {
    ScratchStore scratch;
    std::vector<std::string> keys;
    for (int i = 0; i < kWritesPerRound; ++i) keys.push_back("Setting " + std::to_string(i));
    for (auto _ : state) {
        for (int i = 0; i < kWritesPerRound; ++i) scratch.store().setFloat(keys[i], static_cast<float>(i));
    }
    reportPerWrite(state);
}
BENCHMARK(BM_SetFloatDifferentKeys);

}  // namespace

BENCHMARK_MAIN();
