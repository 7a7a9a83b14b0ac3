/*
 * Loads and shows the splash network's ads by type. A filled load stores its type in readyType_;
 * show derives the stock, the overlay and the chance of a completion from it, and clears it once
 * the overlay is up. The overlay's end leads to ended(), which raises any completion before
 * closed. The callbacks hold the object weakly, so one that is gone raises nothing.
 */
#include "engine/platform/ads/splash_network_ad.h"

#include <array>

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

namespace {

// Indexed by SplashAdType's value, so the order must match the enum: Video is 3 and gives "video".
constexpr std::array<const char*, 5> kTypeNames = {"automatic", "fullScreen", "offerWall", "video",
                                                   "rewarded"};

bool isRewardedType(SplashAdType t) {
    return t == SplashAdType::Video || t == SplashAdType::Rewarded;
}

AdInventory stockOf(SplashAdType t) {
    return isRewardedType(t) ? AdInventory::SplashRewarded : AdInventory::SplashInterstitial;
}

}  // namespace

void SplashNetworkAd::load(SplashAdType type) {
    auto backend = backend_.lock();
    if (!backend) return;
    loadTypes_.push_back(type);
    backend->load({stockOf(type), kTypeNames[static_cast<std::size_t>(type)], std::nullopt},
                  [self = weak_from_this(), type](bool filled) {
                      auto me = self.lock();
                      if (!me) return;
                      if (filled) {
                          // One slot for all loads: when Video fills and then FullScreen does,
                          // show() takes FullScreen and the video is forgotten. A failed load
                          // leaves the slot alone, so an earlier ad stays ready.
                          me->readyType_ = type;
                          me->onLoaded.raise();
                      } else {
                          me->onLoadingFailed.raise("No fill");
                      }
                  });
}

bool SplashNetworkAd::show(std::optional<std::string> tag) {
    auto backend = backend_.lock();
    if (!backend || !readyType_) return false;
    const SplashAdType type = *readyType_;
    const AdFill& fill = backend->fill(stockOf(type));
    if (fill.outcome == AdShowOutcome::Failed) return false;
    // An interstitial type never counts as completed, even when its outcome is Finished.
    const bool completes = isRewardedType(type) && fill.outcome == AdShowOutcome::Finished;
    std::weak_ptr<SplashNetworkAd> self = weak_from_this();
    AdOverlay overlay{isRewardedType(type) ? "Splash-network rewarded" : "Splash-network interstitial",
                      isRewardedType(type), fill.showSeconds};
    // A video plays to its end; any other ad stays until it is closed.
    overlay.untilClosed = !isRewardedType(type);
    const bool opened = backend->openOverlay(
        std::move(overlay),
        [self, completes](AdBackend::OverlayEnd how) {
            if (auto me = self.lock()) me->ended(completes && how == AdBackend::OverlayEnd::Timeout);
        },
        [self] {
            if (auto me = self.lock()) me->onClicked.raise();
        });
    if (!opened) return false;
    // Cleared only after the overlay has opened, so a refused show keeps the ad ready and the
    // previous tag in place.
    readyType_.reset();
    lastTag_ = std::move(tag);
    backend->raiseLater(0, [self] {
        if (auto me = self.lock()) me->onShown.raise();
    });
    return true;
}

void SplashNetworkAd::ended(bool watchedToEnd) {
    auto backend = backend_.lock();
    if (!backend) return;
    if (watchedToEnd) {
        // Both reports carry this one id, which marks them as the same completion.
        const std::uint64_t id = AdBackend::nextCompletionId();
        onVideoCompleted.raise(id);
        if (backend->fill(AdInventory::SplashRewarded).reportTwice) onVideoCompleted.raise(id);
    }
    onClosed.raise();
}

}  // namespace engine
