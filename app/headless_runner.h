#pragma once
#include "app/app_options.h"

/// Runs the game without window or sound, one fixed-length frame after another, and prints
/// one line per event worth telling and a summary line at the end.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(AppOptions options) : options_(std::move(options)) {}
    /// The process exit code: 0 when the run ended as asked.
    int run();

  private:
    AppOptions options_;
};
