#include "app/headless_runner.h"

#include <cstdio>

#include "app/data_folder.h"
#include "app/game_build_list.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_system.h"

int HeadlessRunner::run() {
    auto store = engine::PreferenceStore::open(dataFolder(options_.dataDir) / "prefs.db");
    engine::Prefs::install(store.get());
    engine::Runtime runtime;
    runtime.random().reseed(options_.seed);
    const AdSettings ads = GameBuildList::adSettings(options_);
    // Headless runs step the ad networks' clock with the frames, so a run replays exactly.
    runtime.addSystem(engine::AdPlatform::forRuntime(runtime, ads.effectiveSimulation(),
                                                     engine::AdEventLoop::Mode::Manual));
    auto& platform = runtime.addSystem(std::make_unique<engine::Platform>());
    // Quitting from the menu ends the loop below, which then commits the store.
    platform.addBeforeQuitHandler([] { engine::Prefs::requestFlush(); });
    runtime.addSystem(std::make_unique<engine::PhysicsWorld>());
    runtime.addSystem(std::make_unique<engine::InputSystem>());
    runtime.addSystem(std::make_unique<engine::UiSystem>(runtime));
    runtime.addSystem(std::make_unique<engine::AudioSystem>());
    GameBuildList::add(runtime, options_, ads, false);
    const int first = GameBuildList::firstScene(runtime, options_);
    if (first < 0) {
        engine::Prefs::install(nullptr);
        return 2;
    }
    runtime.loadSceneNow(first);
    std::printf("headless: %s, seed %llu\n", runtime.activeSceneName().c_str(),
                static_cast<unsigned long long>(options_.seed));

    long long frames = 0;
    const long long limit = options_.frames ? *options_.frames
                            : options_.seconds
                                ? static_cast<long long>(*options_.seconds / options_.frameSeconds + 0.5)
                                : 600;
    for (; frames < limit && !platform.quitRequested(); ++frames) runtime.step(options_.frameSeconds);
    if (platform.quitRequested()) std::printf("quit from the menu\n");
    std::printf("summary: frames=%lld time=%.3f\n", frames, runtime.time().time);
    store->flush();
    engine::Prefs::install(nullptr);
    return 0;
}
