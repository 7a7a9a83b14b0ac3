#pragma once
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/menu/main_menue.h"
#include "game/scenes/main_menu_scene.h"

// The real menu scene at build index 0 over the engine's headless systems, and a stand-in for the
// gameplay scene at index 1 whose preparation the test can hold at a chosen progress. Fresh
// preferences for every test; frames of 1/60 s.
class MenuFixture {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;
    using Panel = MainMenue::Object MainMenue::*;

    explicit MenuFixture(MainMenuScene::Settings settings = {}) {
        engine::Prefs::resetMemoryStore();
        platform = &rt.addSystem(std::make_unique<engine::Platform>());
        input = &rt.addSystem(std::make_unique<engine::InputSystem>());
        rt.addSystem(std::make_unique<engine::UiSystem>(rt));
        audio = &rt.addSystem(std::make_unique<engine::AudioSystem>());
        ads = &rt.addSystem(engine::AdPlatform::forRuntime(rt, settings.ads.effectiveSimulation(),
                                                           engine::AdEventLoop::Mode::Manual));
        rt.addScene(MainMenuScene::builder(std::move(settings)));
        rt.addScene({"Gameplay Stand-in",
                     [this](engine::ProgressSink progress) {
                         progress(heldAt.load());
                         while (holdLoad.load()) std::this_thread::yield();
                         return std::any{};
                     },
                     [](engine::Runtime& r, std::any&) { r.createEntity("Stand-in Level"); }});
    }
    ~MenuFixture() { holdLoad = false; }

    // Builds the menu and runs its first frame (its start).
    MainMenue& start() {
        rt.loadSceneNow(0);
        step();
        return menu();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.step(kFrame);
    }
    MainMenue& menu() { return *MainMenue::instance(); }

    bool shown(Panel panel) { return (menu().*panel)->activeSelf(); }
    void showOnly(std::initializer_list<Panel> panels) {
        for (Panel p : allPanels()) (menu().*p)->setActive(false);
        for (Panel p : panels) (menu().*p)->setActive(true);
    }
    // The names of the panels shown now.
    std::set<std::string> shownPanels() {
        std::set<std::string> out;
        for (Panel p : allPanels()) {
            if (shown(p)) out.insert((menu().*p)->name());
        }
        return out;
    }
    static constexpr std::array<Panel, 10> allPanels() {
        return {&MainMenue::MainPanel,
                &MainMenue::VaultPanel,
                &MainMenue::StorePanel,
                &MainMenue::UnEquipedPanel,
                &MainMenue::DonotEnoughCoinsPanel,
                &MainMenue::LevelManagerPanel,
                &MainMenue::LoadingPanel,
                &MainMenue::SettingPanel,
                &MainMenue::QuitPanel,
                &MainMenue::NetworkError};
    }

    // An object of the menu canvas by path ("MainPanel/Play Button"), shown or not.
    engine::Entity& ui(const std::string& path) {
        engine::Transform* t = rt.find("Menu Canvas")->transform().find(path);
        if (!t) throw std::runtime_error("no UI object " + path);
        return t->entity();
    }
    // Presses a button as a touch does: false when it cannot be pressed now (hidden, covered).
    bool press(const std::string& path) { return ui(path).getComponent<engine::Button>()->press(); }

    // Touches the middle of a UI object and lifts the finger there; handled in the next frame.
    void touch(const std::string& path) {
        const engine::Rect r = ui(path).getComponent<engine::RectTransform>()->screenRect();
        auto* screen = rt.getSystem<engine::UiSystem>();
        screen->pointerDown(0, r.center());
        screen->pointerUp(0, r.center());
        step();
    }

    // Clicks played while fn runs: each is a one-shot voice started on the effects source.
    int clicksDuring(const std::function<void()>& fn) {
        const size_t before = audio->mixer().activeVoiceCount();
        fn();
        return static_cast<int>(audio->mixer().activeVoiceCount() - before);
    }

    engine::Runtime rt;
    engine::Platform* platform = nullptr;
    engine::InputSystem* input = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::AdPlatform* ads = nullptr;
    // The stand-in gameplay scene's preparation reports heldAt (0..1) and waits while holdLoad.
    std::atomic<float> heldAt{1.0f};
    std::atomic<bool> holdLoad{false};
};
