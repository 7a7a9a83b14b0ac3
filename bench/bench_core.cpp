// Frame overhead of the component system and the cost of delayed calls.
#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"

namespace {

class EmptyFrame : public engine::Behavior {
public:
    void onFrame() override { benchmark::DoNotOptimize(this); }
};

class Pinger : public engine::Behavior {
public:
    static void describe(engine::OperationTable& ops) { ops.add("Ping", &Pinger::Ping); }
    void Ping() { ++pings; }
    int pings = 0;
};

// One frame with N behaviours that each have an empty frame hook.
void BM_FrameWithEmptyBehaviours(benchmark::State& state) {
    engine::Runtime rt;
    for (int i = 0; i < state.range(0); ++i) rt.createEntity("b").addComponent<EmptyFrame>();
    rt.step(1.0f / 60);
    for (auto _ : state) rt.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithEmptyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scheduling N delayed calls and running them all on the next frame.
void BM_ScheduleAndRunInvokes(benchmark::State& state) {
    engine::Runtime rt;
    auto& p = rt.createEntity("p").addComponent<Pinger>();
    rt.step(1.0f / 60);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) p.invoke("Ping", 0);
        rt.step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduleAndRunInvokes)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
