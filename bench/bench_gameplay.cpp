// The game logic's cost a frame: the real gameplay scene of each level stepped headless on the
// fixed frame time, with the systems every headless run has, with the bot hunting and without.
// One more run fills level 0's woods with extra trees to show a frame does not pay for scenery.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/bot/run_pilot.h"
#include "game/bot/run_state.h"
#include "game/data/level_catalogue.h"
#include "game/scenes/game_systems.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/main_menu_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;
/// Frames before timing: the briefing read and confirmed, the deer on their ways.
constexpr int kWarmupFrames = 120;
/// Timed frames a run: 10 s of play, well inside every level's limit and the bot's hunt.
constexpr int kTimedFrames = 600;

/// A headless run of one level entered as from the menu, as `antler-ridge --headless --level N`.
class LevelRun {
  public:
    LevelRun(int level, RunPilot::Mode pilot) {
        engine::Log::setEcho(false);
        engine::Prefs::resetMemoryStore();
        GameSystems::add(rt_, {});
        rt_.addScene(MainMenuScene::builder({}));
        rt_.addScene(GameplayScene::builder({}));
        rt_.loadSceneNow(0);
        // The menu's first frame puts the pistol in hand and pays the first coins.
        rt_.step(kFrame);
        engine::Prefs::setInt("SelectLevel", level);
        engine::Prefs::setFloat("GameSensitivityFinal", 4.0f);
        rt_.loadSceneNow(1);
        // Without the bot a briefing's button is pressed once, as a person would, and no more.
        pilot_.emplace(rt_, pilot == RunPilot::Mode::Hunt ? RunPilot::Mode::Hunt : RunPilot::Mode::Idle);
        hunting_ = pilot == RunPilot::Mode::Hunt;
        for (int f = 0; f < kWarmupFrames; ++f) frame();
    }

    void frame() {
        if (hunting_ || frame_ < kWarmupFrames) pilot_->beforeFrame(frame_);
        rt_.step(kFrame);
        ++frame_;
    }
    engine::Runtime& runtime() { return rt_; }
    bool over() const { return RunState::outcome(rt_) != RunOutcome::None; }

  private:
    engine::Runtime rt_;
    std::optional<RunPilot> pilot_;
    bool hunting_ = false;
    long long frame_ = 0;
};

// One iteration is one frame of play: the time reported is the time a frame. A level the bot
// has won starts again (untimed), so every timed frame is one of the hunt.
void stepLevel(benchmark::State& state, int level, RunPilot::Mode pilot) {
    auto run = std::make_unique<LevelRun>(level, pilot);
    for (auto _ : state) {
        if (run->over()) {
            state.PauseTiming();
            run.reset();  // one game at a time: the store and the ad networks are the process's
            run = std::make_unique<LevelRun>(level, pilot);
            state.ResumeTiming();
        }
        run->frame();
    }
}

// The level's gameplay scene with the bot idle behind its confirmed briefing: the deer, NPCs,
// physics, navigation, animation, sound and UI, no player input.
void BM_LevelFrame(benchmark::State& state) {
    stepLevel(state, static_cast<int>(state.range(0)), RunPilot::Mode::Idle);
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, kLevelCount - 1)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

// The same with the bot hunting: its looks at the scene, paths and rays every frame.
void BM_LevelFrameWithBot(benchmark::State& state) {
    stepLevel(state, static_cast<int>(state.range(0)), RunPilot::Mode::Hunt);
}
BENCHMARK(BM_LevelFrameWithBot)->DenseRange(0, kLevelCount - 1)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

// Level 0 with its scene filled to N entities by copies of its trees, scattered over the woods
// 150-240 m from the start, past the deer's walks: the frame's cost should not follow the count
// of objects that stand still.
void BM_LevelFrameWithScenery(benchmark::State& state) {
    LevelRun run(0, RunPilot::Mode::Idle);
    engine::Runtime& rt = run.runtime();
    const engine::Entity* tree = rt.find("Tree");
    engine::Entity* forest = rt.find("Forest");
    const engine::Entity* player = rt.find("FPS Player");
    const engine::Vector3 start = player ? player->transform().position() : engine::Vector3{};
    engine::Random random(7);
    const auto wanted = static_cast<size_t>(state.range(0));
    for (size_t have = rt.entities().size(); tree && forest && have < wanted; ++have) {
        const float angle = random.range(0.0f, 6.2831853f), distance = random.range(150.0f, 240.0f);
        const engine::Vector3 at{start.x + std::cos(angle) * distance, tree->transform().position().y,
                                 start.z + std::sin(angle) * distance};
        rt.instantiate(*tree, &forest->transform(), at, tree->transform().rotation());
    }
    for (int f = 0; f < 60; ++f) run.frame();
    state.counters["entities"] = static_cast<double>(rt.entities().size());
    for (auto _ : state) run.frame();
}
BENCHMARK(BM_LevelFrameWithScenery)->Arg(4000)->Arg(16000)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
