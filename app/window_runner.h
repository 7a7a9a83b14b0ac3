#pragma once
#include <optional>

#include "app/app_options.h"

/// Runs the game in its window: real-time frames drawn by the renderer, the preference store
/// saved when the game goes to the background, and the screenshot and render-benchmark modes.
class WindowRunner {
  public:
    explicit WindowRunner(AppOptions options) : options_(std::move(options)) {}
    /// The process exit code, or nothing when no window could be opened (the caller then runs
    /// headless).
    std::optional<int> run();

  private:
    AppOptions options_;
};
