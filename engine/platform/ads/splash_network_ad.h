#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/ad_event.h"

namespace engine {

class AdBackend;

/// What a splash-network ad object is asked to load.
enum class SplashAdType { Automatic = 0, FullScreen = 1, OfferWall = 2, Video = 3, Rewarded = 4 };

/// An ad object of the splash network: loads by ad type, shows once per load as a full-screen
/// overlay. Game thread only; its events arrive there through the game's task queue.
class SplashNetworkAd : public std::enable_shared_from_this<SplashNetworkAd> {
  public:
    AdEvent<> onLoaded;
    AdEvent<std::string> onLoadingFailed;
    AdEvent<> onShown;
    AdEvent<> onClosed;
    AdEvent<> onClicked;
    /// A video or rewarded ad watched to the end, with the id of that completion.
    AdEvent<std::uint64_t> onVideoCompleted;

    explicit SplashNetworkAd(std::weak_ptr<AdBackend> backend) : backend_(std::move(backend)) {}

    /// Video and rewarded types draw on the network's rewarded stock, the others on its
    /// interstitial stock. Several loads may be in flight; each one that fills makes it ready.
    void load(SplashAdType type);
    bool isReady() const { return readyType_.has_value(); }
    /// Shows what was loaded last; false when nothing is ready, another ad is showing or the
    /// simulated show fails.
    bool show(std::optional<std::string> tag = std::nullopt);
    /// Every type asked for, in order.
    const std::vector<SplashAdType>& loadTypes() const { return loadTypes_; }
    /// The tag of the last show (none for an untagged one).
    const std::optional<std::string>& lastShownTag() const { return lastTag_; }

  private:
    void ended(bool watchedToEnd);

    std::weak_ptr<AdBackend> backend_;
    std::vector<SplashAdType> loadTypes_;
    std::optional<SplashAdType> readyType_;
    std::optional<std::string> lastTag_;
};

}  // namespace engine
