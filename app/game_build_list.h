#pragma once
#include "app/app_options.h"
#include "game/ads/ad_settings.h"

namespace engine {
class Runtime;
}

/// The game's two scenes, set up from the command line the same way in the window and headless:
/// index 0 the main menu, index 1 the gameplay scene.
class GameBuildList {
  public:
    static constexpr int kGameplayIndex = 1;

    /// The ad settings the options ask for: their file (or the defaults) in their mode.
    static AdSettings adSettings(const AppOptions& options);
    /// Adds both scenes to the runtime's build list. `dressed` adds what draws them (the window);
    /// headless runs leave it out.
    static void add(engine::Runtime& runtime, const AppOptions& options, const AdSettings& ads, bool dressed);
    /// The build index to start in: the scene --scene names, else the gameplay scene when
    /// --level asks for a level (saved now, where the gameplay scene reads it as it loads), else
    /// `otherwise`. -1 (logged) for a name that is no scene.
    static int firstScene(engine::Runtime& runtime, const AppOptions& options, int otherwise = 0);
};
