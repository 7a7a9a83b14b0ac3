#include "app/headless_runner.h"

#include <cstdio>

#include "app/data_folder.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ad_settings.h"

int HeadlessRunner::run() {
    auto store = engine::PreferenceStore::open(dataFolder(options_.dataDir) / "prefs.db");
    engine::Prefs::install(store.get());
    engine::Runtime runtime;
    runtime.random().reseed(options_.seed);
    AdSettings ads = options_.adSettings.empty() ? AdSettings{} : AdSettings::load(options_.adSettings);
    ads.mode = AdSettings::modeNamed(options_.ads).value_or(AdSettings::Mode::Sim);
    // Headless runs step the ad networks' clock with the frames, so a run replays exactly.
    runtime.addSystem(engine::AdPlatform::forRuntime(runtime, ads.effectiveSimulation(),
                                                     engine::AdEventLoop::Mode::Manual));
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
    store->flush();
    engine::Prefs::install(nullptr);
    return 0;
}
