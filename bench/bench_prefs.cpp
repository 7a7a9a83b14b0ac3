// Cost of a preference write on the game thread. The game writes several keys every frame
// ("DelayTime", and the volumes and sensitivity while a settings panel is open), so a write must
// cost far less than a microsecond; the background writer's commits run meanwhile. And the cost
// of the commit the game thread makes itself before a frame shows progress (coins, a purchase),
// with SQLite's own commit beside it at each synchronous mode and a checkpoint of its log.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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
    const std::filesystem::path& folder() const { return folder_; }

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

// Median and 99th percentile of the timed calls, in microseconds, as the run's counters.
class Spread {
  public:
    template <class F>
    void time(F&& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        times_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State& state) {
        std::sort(times_.begin(), times_.end());
        const auto at = [&](double share) {
            return times_[std::min(times_.size() - 1, static_cast<size_t>(share * static_cast<double>(times_.size())))];
        };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
    }

  private:
    std::vector<double> times_;
};

// A profile's worth of keys, then per frame: the countdown written every frame, and a change of
// coins that the frame shows, committed before it is presented.
void BM_CommitUrgentCoins(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore& store = scratch.store();
    for (int i = 0; i < 40; ++i) store.setInt("Key " + std::to_string(i), i);
    store.setUrgentKeys({"PlayerCoins"});
    store.flush();
    Spread spread;
    int coins = 0;
    for (auto _ : state) {
        store.setFloat("DelayTime", static_cast<float>(coins));
        store.setInt("PlayerCoins", coins += 10);
        spread.time([&] { benchmark::DoNotOptimize(store.commitUrgent()); });
    }
    spread.report(state);
}
BENCHMARK(BM_CommitUrgentCoins)->Iterations(2000);

// The save at going to the background: the frame's writes committed, then checkpointed.
void BM_CommitDurably(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore& store = scratch.store();
    for (int i = 0; i < 40; ++i) store.setInt("Key " + std::to_string(i), i);
    store.flush();
    Spread spread;
    int coins = 0;
    for (auto _ : state) {
        store.setInt("PlayerCoins", coins += 10);
        spread.time([&] { benchmark::DoNotOptimize(store.commitDurably()); });
    }
    spread.report(state);
}
BENCHMARK(BM_CommitDurably)->Iterations(500);

// SQLite alone: one upsert committed in a write-ahead log at synchronous = arg (1 NORMAL, 2 FULL).
void BM_SqliteCommit(benchmark::State& state) {
    ScratchStore scratch;
    const std::string file = (scratch.folder() / "raw.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE t(k TEXT PRIMARY KEY, v) WITHOUT ROWID;", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, ("PRAGMA synchronous = " + std::to_string(state.range(0))).c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t VALUES('PlayerCoins', ?1)", -1, &upsert, nullptr);
    Spread spread;
    int coins = 0;
    for (auto _ : state) {
        spread.time([&] {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_int(upsert, 1, coins += 10);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    spread.report(state);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteCommit)->Arg(1)->Arg(2)->Iterations(1000);

// What a checkpoint at going to the background would cost: one commit, then the log folded into
// the file and synced (synchronous = NORMAL).
void BM_SqliteCommitAndCheckpoint(benchmark::State& state) {
    ScratchStore scratch;
    const std::string file = (scratch.folder() / "raw.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; CREATE TABLE t(k TEXT PRIMARY KEY, v) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    Spread spread;
    int coins = 0;
    for (auto _ : state) {
        const std::string sql = "INSERT OR REPLACE INTO t VALUES('PlayerCoins', " + std::to_string(coins += 10) + ")";
        spread.time([&] {
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        });
    }
    spread.report(state);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteCommitAndCheckpoint)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
