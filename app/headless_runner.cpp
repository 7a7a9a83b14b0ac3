#include "app/headless_runner.h"

#include <cstdio>

#include "app/data_folder.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_settings.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/main_menu_scene.h"
#include "game/scenes/menu_links.h"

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
    auto& platform = runtime.addSystem(std::make_unique<engine::Platform>());
    // Quitting from the menu ends the loop below, which then commits the store.
    platform.addBeforeQuitHandler([] { engine::Prefs::requestFlush(); });
    runtime.addSystem(std::make_unique<engine::PhysicsWorld>());
    runtime.addSystem(std::make_unique<engine::InputSystem>());
    runtime.addSystem(std::make_unique<engine::UiSystem>(runtime));
    runtime.addSystem(std::make_unique<engine::AudioSystem>());
    MainMenuScene::Settings menu;
    menu.ads = ads;
    if (!options_.menuLinks.empty()) menu.links = MenuLinks::load(options_.menuLinks);
    runtime.addScene(MainMenuScene::builder(std::move(menu)));
    GameplayScene::Settings gameplay;
    gameplay.ads = ads;
    runtime.addScene(GameplayScene::builder(std::move(gameplay)));
    runtime.loadSceneNow(0);
    std::printf("headless: main menu, seed %llu\n", static_cast<unsigned long long>(options_.seed));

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
