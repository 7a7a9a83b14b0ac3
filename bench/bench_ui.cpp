// Cost of finding the control under a touch on a canvas of N buttons (the window does this on
// every touch and drag event).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

void BM_HitTestAmongButtons(benchmark::State& state) {
    engine::Runtime rt;
    auto& ui = rt.addSystem(std::make_unique<engine::UiSystem>(rt));
    engine::Entity& canvas = rt.createEntity("Canvas");
    canvas.addComponent<engine::Canvas>();
    for (int i = 0; i < state.range(0); ++i) {
        engine::Entity& e = rt.createEntity("b", &canvas.transform());
        e.addComponentWith<engine::RectTransform>([&](engine::RectTransform& r) {
            r.anchoredPosition = {static_cast<float>(i % 20) * 30 - 300,
                                  static_cast<float>(i / 20) * 30 - 300};
            r.sizeDelta = {25, 25};
        });
        e.addComponent<engine::Image>();
        e.addComponent<engine::Button>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest({640, 360}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTestAmongButtons)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
