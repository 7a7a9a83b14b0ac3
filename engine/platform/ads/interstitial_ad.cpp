#include "engine/platform/ads/interstitial_ad.h"

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

InterstitialAd::InterstitialAd(std::weak_ptr<AdBackend> backend, std::string unitId)
    : backend_(std::move(backend)), unitId_(std::move(unitId)) {}

void InterstitialAd::loadAd(const AdRequest& request) {
    auto backend = backend_.lock();
    if (!backend || destroyed_) return;
    const std::uint64_t serial = ++loadSerial_;
    backend->load({AdInventory::MobileInterstitial, unitId_, request},
                  [self = weak_from_this(), serial](bool filled) {
                      auto me = self.lock();
                      if (!me || me->destroyed_ || me->loadSerial_ != serial) return;
                      me->loaded_ = filled;
                      if (filled) {
                          me->onAdLoaded.raise();
                      } else {
                          me->onAdFailedToLoad.raise("No fill");
                      }
                  });
}

void InterstitialAd::show() {
    auto backend = backend_.lock();
    if (!backend || !isLoaded()) return;
    const AdFill& fill = backend->fill(AdInventory::MobileInterstitial);
    if (fill.outcome == AdShowOutcome::Failed) return;
    // The ad on screen holds itself until it ends; a destroyed object's events go unheard.
    auto live = [me = shared_from_this()] { return me->destroyed_ ? nullptr : me; };
    const bool opened = backend->openOverlay(
        {"Mobile-ads interstitial", false, fill.showSeconds},
        [live](AdBackend::OverlayEnd) {
            if (auto me = live()) me->onAdClosed.raise();
        },
        [live] {
            if (auto me = live()) me->onAdLeftApplication.raise();
        });
    if (!opened) return;
    loaded_ = false;
    backend->raiseLater(0, [live] {
        if (auto me = live()) me->onAdOpening.raise();
    });
}

void InterstitialAd::destroy() {
    destroyed_ = true;
    loaded_ = false;
}

}  // namespace engine
