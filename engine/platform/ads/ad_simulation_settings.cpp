/*
 * Supplies the preset settings and the text names of stocks and outcomes. Both name tables are
 * indexed by enum value, so their order must follow the enums.
 */
#include "engine/platform/ads/ad_simulation_settings.h"

namespace engine {
namespace {

// A stock added to the enum and the count but not here still compiles, with an empty name.
constexpr std::array<std::string_view, kAdInventoryCount> kInventoryNames = {
    "mobileBanner", "mobileInterstitial", "mobileRewarded", "video", "splashInterstitial", "splashRewarded",
};
constexpr std::array<std::string_view, 3> kOutcomeNames = {"finished", "skipped", "failed"};

template <class E, std::size_t N>
std::optional<E> lookUp(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact: "skipped" is found at index 1 and becomes Skipped, while "Skipped" gives
    // nullopt.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

AdSimulationSettings AdSimulationSettings::simulated() {
    AdSimulationSettings s;
    // Interstitials close themselves sooner than a rewarded video's countdown.
    s.fill(AdInventory::MobileInterstitial).showSeconds = 3.0f;
    s.fill(AdInventory::SplashInterstitial).showSeconds = 3.0f;
    return s;
}

AdSimulationSettings AdSimulationSettings::off() {
    AdSimulationSettings s = simulated();
    // Only the fill flag changes, so a load still waits its 0.5 s before it fails.
    for (AdFill& f : s.fills) f.fill = false;
    return s;
}

std::string_view AdSimulationSettings::name(AdInventory i) {
    return kInventoryNames[static_cast<std::size_t>(i)];
}

std::string_view AdSimulationSettings::name(AdShowOutcome o) {
    return kOutcomeNames[static_cast<std::size_t>(o)];
}

std::optional<AdShowOutcome> AdSimulationSettings::outcomeNamed(std::string_view name) {
    return lookUp<AdShowOutcome>(kOutcomeNames, name);
}

}  // namespace engine
