#pragma once
#include "engine/platform/ads/ad_event_loop.h"
#include "game/ads/ad_settings.h"

namespace engine {
class AdPlatform;
class AudioSystem;
class InputSystem;
class Platform;
class Renderer;
class Runtime;
class TouchControls;
class UiSystem;
}  // namespace engine

/// The game's systems, added in one order by every runner (headless, the window, the tests'
/// game world), so a run plays the same wherever it runs: the ad networks, input, UI, platform,
/// physics, navigation, animation and sound. With a display, the things that need one join at
/// their places: the touch controls after the input they read, the debug shapes after the
/// animation, the renderer last. (The sound device is the window's: it pulls from the mixer.)
class GameSystems {
  public:
    struct Options {
        AdSettings ads;
        engine::AdEventLoop::Mode adClock = engine::AdEventLoop::Mode::Manual;
        /// Adds the touch controls, debug shapes and renderer; needs a current GL context.
        bool display = false;
    };

    /// Adds the systems to a runtime that has none yet.
    static GameSystems add(engine::Runtime& runtime, const Options& options);

    engine::AdPlatform* ads = nullptr;
    engine::InputSystem* input = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::Platform* platform = nullptr;
    engine::AudioSystem* audio = nullptr;
    /// Display only; nullptr otherwise.
    engine::TouchControls* touch = nullptr;
    engine::Renderer* renderer = nullptr;
};
