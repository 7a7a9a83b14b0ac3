#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// How a shown full-screen ad ends in the simulation.
enum class AdShowOutcome { Finished, Skipped, Failed };

/// The ad stocks the stand-ins simulate: one per network and format.
enum class AdInventory {
    MobileBanner,
    MobileInterstitial,
    MobileRewarded,
    Video,
    SplashInterstitial,
    SplashRewarded,
};
inline constexpr std::size_t kAdInventoryCount = 6;

/// The simulated behaviour of one network's format.
struct AdFill {
    /// A load succeeds (ready) or fails with "No fill".
    bool fill = true;
    /// Seconds from a load request to its loaded or failed event.
    float loadDelaySeconds = 0.5f;
    /// How a shown ad ends when the player does not press its close button.
    AdShowOutcome outcome = AdShowOutcome::Finished;
    /// Seconds a full-screen ad stays on screen before it ends by itself (a rewarded video's
    /// countdown).
    float showSeconds = 5.0f;
    /// The network reports every completion twice, with the same completion id (some networks
    /// do after a reconnect).
    bool reportTwice = false;
};

/// What the three ad SDK stand-ins do: fill, delays and outcomes per network and format.
struct AdSimulationSettings {
    std::array<AdFill, kAdInventoryCount> fills{};
    /// The device supports the video-ad service (when false it is never initialised).
    bool videoSupported = true;
    /// Seconds the splash screen stays up.
    float splashSeconds = 2.0f;

    AdFill& fill(AdInventory i) { return fills[static_cast<std::size_t>(i)]; }
    const AdFill& fill(AdInventory i) const { return fills[static_cast<std::size_t>(i)]; }

    /// Everything fills after a short delay; shown ads finish on their own.
    static AdSimulationSettings simulated();
    /// Nothing ever fills.
    static AdSimulationSettings off();

    /// The name of a stock in settings files ("mobileBanner", "video", ...).
    static std::string_view name(AdInventory i);
    /// The name of an outcome in settings files ("finished", "skipped", "failed").
    static std::string_view name(AdShowOutcome o);
    static std::optional<AdShowOutcome> outcomeNamed(std::string_view name);
};

}  // namespace engine
