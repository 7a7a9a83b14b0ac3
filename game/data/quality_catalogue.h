#pragma once
#include <array>
#include <optional>
#include <string_view>

/// The picture's quality steps, lowest first; saved as the step's number (0..2), so the numbers
/// stay as they are.
enum class Quality : int { Low = 0, Medium = 1, High = 2 };

/// What one quality step draws: the share of the window's pixels the 3-D view is drawn at (the
/// HUD stays sharp), the sun's shadows and their map's size, the share of the grass and flowers
/// shown, the share of each shot's or blast's particles, how near the scenery's far
/// stand-ins and cut-offs come (a share of their distances), and how far the view reaches
/// (metres, the fog closing in before it; 0: the camera's own far plane).
struct QualityStep {
    Quality quality;
    /// The word the Settings show and the command line takes (lower case there).
    std::string_view name;
    float renderScale;
    bool shadows;
    int shadowMapSize;
    float grassDensity;
    float particleShare;
    float detailDistanceScale;
    float viewDistance;
};

/// What the game knows of the device when it first picks a step for it.
struct DeviceTraits {
    /// The GL driver draws on the CPU (SwiftShader, llvmpipe): every triangle and pixel costs.
    bool cpuRasteriser = false;
    /// Processor cores (0: not known).
    int cores = 0;
    /// Gigabytes of memory (0: not known).
    float memoryGb = 0;
    /// The screen's pixels, width times height, in device pixels (0: not known).
    long long screenPixels = 0;
};

/// The quality steps, one row each, and the step a device starts on.
struct QualityCatalogue {
    static constexpr std::array<QualityStep, 3> kSteps{{
        {Quality::Low, "Low", 0.6f, false, 512, 0.35f, 0.4f, 0.45f, 150},
        {Quality::Medium, "Medium", 0.8f, true, 1024, 0.7f, 0.7f, 0.75f, 240},
        {Quality::High, "High", 1.0f, true, 1024, 1.0f, 1.0f, 1.0f, 0},
    }};

    static constexpr const QualityStep& step(Quality q) { return kSteps[static_cast<size_t>(q)]; }
    /// The step of a saved number, or none for a number outside 0..2.
    static std::optional<Quality> fromStored(int stored);
    /// The step of a name ("low", "Medium", "HIGH": any case), or none.
    static std::optional<Quality> named(std::string_view name);
    /// The step below `q`, or `q` itself at Low.
    static Quality lower(Quality q);
    /// The next step up, High going round to Low (the Settings button's order).
    static Quality next(Quality q);
    /// Where a device starts when its player never chose: the first row of kDeviceRules that it
    /// meets.
    static Quality forDevice(const DeviceTraits& device);

    /// A rule of the start step: a device with a CPU rasteriser (when `cpu` says so), or with
    /// fewer cores or less memory than given (where known), or a screen of more pixels (where
    /// known), starts at `start`.
    struct DeviceRule {
        bool cpu;
        int fewerCoresThan;
        float lessMemoryThan;
        long long morePixelsThan;
        Quality start;
    };
    static constexpr std::array<DeviceRule, 3> kDeviceRules{{
        {true, 0, 0, 0, Quality::Low},
        {false, 4, 3, 0, Quality::Low},
        {false, 6, 4, 2560LL * 1440, Quality::Medium},
    }};
};
