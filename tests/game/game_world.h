#pragma once
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_settings.h"
#include "game/scenes/game_systems.h"

namespace gametest {

/// A runtime with the game's systems as every headless run has them (ads, input, UI, platform,
/// physics, navigation, animation, sound), a fresh preference store, and a fixed 1/60 s frame.
class GameWorld {
public:
    static constexpr float kFrame = 1.0f / 60;

    GameWorld() {
        engine::Prefs::resetMemoryStore();
        const GameSystems systems = GameSystems::add(rt, {});
        input = systems.input;
        platform = systems.platform;
        ads = systems.ads;
    }

    /// Banner loads so far: each banner request of the game makes one.
    int bannerLoads() const {
        int n = 0;
        for (const auto& l : ads->loads()) n += l.inventory == engine::AdInventory::MobileBanner;
        return n;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step(kFrame);
    }
    /// Runs frames until `seconds` of unscaled time have passed.
    void seconds(float s) { rt.run(s, kFrame); }

    engine::Runtime rt;
    engine::InputSystem* input = nullptr;
    engine::Platform* platform = nullptr;
    engine::AdPlatform* ads = nullptr;
};

}  // namespace gametest
