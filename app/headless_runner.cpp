#include "app/headless_runner.h"

#include <cstdio>

#include "engine/core/runtime.h"

int HeadlessRunner::run() {
    engine::Runtime runtime;
    runtime.addScene({"Empty", nullptr, [](engine::Runtime&, std::any&) {}});
    runtime.loadSceneNow(0);
    std::printf("headless: running an empty scene (the game's scenes are not built yet), seed %llu\n",
                static_cast<unsigned long long>(options_.seed));

    long long frames = 0;
    const long long limit = options_.frames ? *options_.frames
                            : options_.seconds ? static_cast<long long>(*options_.seconds / options_.frameSeconds + 0.5)
                                               : 600;
    for (; frames < limit; ++frames) runtime.step(options_.frameSeconds);
    std::printf("summary: frames=%lld time=%.3f\n", frames, runtime.time().time);
    return 0;
}
