#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<float> seconds;
    uint64_t seed = 1;
    std::filesystem::path dataDir;
    float frameSeconds = 1.0f / 60.0f;
    /// "sim" or "off": what the ad network stand-ins do.
    std::string ads = "sim";
    /// The ad settings file; empty for the built-in defaults.
    std::filesystem::path adSettings;
    /// The menu's store-page, developer-page and advertisement addresses; empty for the defaults.
    std::filesystem::path menuLinks;
};
