#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/ad_load_state.h"
#include "engine/platform/ads/ad_request.h"

namespace engine {

class AdBackend;

/// Mobile-ads banner sizes: the standard banner and the smart (full screen width) banner.
enum class AdSize { Banner, SmartBanner };
/// Where a banner is anchored on screen.
enum class AdPosition { Top, TopRight, TopLeft, Bottom, BottomRight, BottomLeft };

/// A mobile-ads banner: a strip at its anchor that shows itself as soon as it has loaded,
/// unless hidden. Game thread only; its events arrive there through the game's task queue.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeftApplication;

    BannerView(std::weak_ptr<AdBackend> backend, std::string unitId, AdSize size, AdPosition position);

    /// Asks for an ad; loaded or failed-to-load follows after the simulated delay. A newer load
    /// or destroy makes an older one's answer go unheard.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    /// Takes the banner off screen for good; no event follows.
    void destroy();
    /// Loaded, not hidden and not destroyed: on screen.
    bool isVisible() const { return load_.loaded && !hidden_ && !load_.destroyed; }
    bool isDestroyed() const { return load_.destroyed; }
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    /// The player taps the visible banner: opening, leaving the application, closed.
    void click();

  private:
    std::weak_ptr<AdBackend> backend_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    AdLoadState load_;
    bool hidden_ = false;
};

}  // namespace engine
