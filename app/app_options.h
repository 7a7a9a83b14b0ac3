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
    /// Renders `frames` frames (10 by default) on a fixed frame time, writes a PNG and exits.
    std::filesystem::path screenshot;
    /// Times a fixed camera path through the busiest scene and prints the figures.
    bool benchRender = false;
    /// The scene to start in (by name); empty: the first of the build list.
    std::string scene;
    bool fullscreen = false;
    /// Starts with the frame-time read-out shown (F3 toggles it).
    bool debugOverlay = false;
    int width = 1280;
    int height = 720;
    /// "sim" or "off": what the ad network stand-ins do.
    std::string ads = "sim";
    /// The ad settings file; empty for the built-in defaults.
    std::filesystem::path adSettings;
    /// The menu's store-page, developer-page and advertisement addresses; empty for the defaults.
    std::filesystem::path menuLinks;
};
