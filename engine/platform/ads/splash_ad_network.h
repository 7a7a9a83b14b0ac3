#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/splash_network_ad.h"

namespace engine {

class AdBackend;

/// Splash screen templates; the values are the network's theme list.
enum class SplashTheme { Plain = 0, Light = 1, Dark = 2, Blaze = 3 };

struct SplashConfig {
    SplashTheme theme = SplashTheme::Plain;
};

/// The consent last given to the network.
struct UserConsent {
    std::string type;
    bool granted = false;
    /// Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t timestampMs = 0;
};

/// The splash network stand-in (one per platform, as the SDK has a single instance): consent,
/// ad objects, the splash screen and the exit ad of the back button. Game thread only.
class SplashAdNetwork {
  public:
    explicit SplashAdNetwork(std::weak_ptr<AdBackend> backend) : backend_(std::move(backend)) {}

    void setUserConsent(const std::string& type, bool granted, std::int64_t timestampMs);
    const std::optional<UserConsent>& consent() const { return consent_; }
    /// A new ad object. The network keeps every one it made alive, so a load in flight is
    /// answered even when the caller keeps no reference.
    std::shared_ptr<SplashNetworkAd> createInterstitialAd();
    std::size_t adObjectCount() const { return ads_.size(); }
    /// Covers the screen with the splash for the configured seconds.
    void showSplash(SplashConfig config);
    /// Every splash shown, in order.
    const std::vector<SplashConfig>& splashes() const { return splashes_; }
    /// The device's back button: shows the exit ad when the network has one; true when shown.
    bool onBackPressed();

  private:
    std::weak_ptr<AdBackend> backend_;
    std::optional<UserConsent> consent_;
    std::vector<std::shared_ptr<SplashNetworkAd>> ads_;
    std::vector<SplashConfig> splashes_;
};

}  // namespace engine
