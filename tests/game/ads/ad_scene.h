#pragma once
#include <any>
#include <string>

#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ad_settings.h"
#include "game/ads/ads_manager.h"
#include "game/menu/main_menue.h"

// The two scenes as far as ads go: the menu (a MainMenue and the ad manager) and the gameplay
// scene (the ad manager only), over the ad stand-ins in manual mode, stepped at 60 frames a
// second. Starts on the scene asked for.
class AdScene {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kStartCoins = 500;

    explicit AdScene(AdSettings s = {}, int firstScene = 0) : settings(std::move(s)) {
        engine::Prefs::setInt("PlayerCoins", kStartCoins);
        platform = &rt.addSystem(engine::AdPlatform::forRuntime(rt, settings.effectiveSimulation(),
                                                                engine::AdEventLoop::Mode::Manual));
        rt.addScene({"Main Menue", nullptr, [this](engine::Runtime& r, std::any&) {
                         r.createEntity("Menu").addComponentWith<MainMenue>(
                             [](MainMenue& m) { m.Coins = kStartCoins; });
                         AdsManager::Create(r, settings);
                     }});
        rt.addScene({"Gameplay", nullptr,
                     [this](engine::Runtime& r, std::any&) { AdsManager::Create(r, settings); }});
        rt.loadSceneNow(firstScene);
    }

    void run(float seconds) { rt.run(seconds, kFrame); }
    // Past the splash screen and every first load.
    void settle() { run(2.5f); }
    AdsManager& ads() { return *AdsManager::Instance(); }
    AdmobScript& admob() { return AdmobScript::Instance(); }
    static int storedCoins() { return engine::Prefs::getInt("PlayerCoins"); }
    std::string overlayTitle() const {
        auto o = platform->overlay();
        return o ? o->title : "";
    }

    AdSettings settings;
    engine::Runtime rt;
    engine::AdPlatform* platform = nullptr;
};
