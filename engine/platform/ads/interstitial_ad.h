#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/ads/ad_event.h"
#include "engine/platform/ads/ad_load_state.h"
#include "engine/platform/ads/ad_request.h"

namespace engine {

class AdBackend;

/// A mobile-ads interstitial: loaded once, shown once as a full-screen overlay that closes by
/// itself or by its close button. Game thread only; its events arrive there through the
/// game's task queue.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
  public:
    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeftApplication;

    InterstitialAd(std::weak_ptr<AdBackend> backend, std::string unitId);

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return load_.loaded && !load_.destroyed; }
    /// Puts the loaded ad on screen (it is used up); does nothing when not loaded, when another
    /// full-screen ad is showing, or when the simulated show fails.
    void show();
    /// Releases the object: it loads no more and raises no load events. An ad already on screen
    /// lives until it is closed and still raises its opening, left-application and closed events.
    void destroy();
    bool isDestroyed() const { return load_.destroyed; }
    const std::string& unitId() const { return unitId_; }

  private:
    std::weak_ptr<AdBackend> backend_;
    std::string unitId_;
    AdLoadState load_;
};

}  // namespace engine
