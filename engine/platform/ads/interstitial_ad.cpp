#include "engine/platform/ads/interstitial_ad.h"

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

InterstitialAd::InterstitialAd(std::weak_ptr<AdBackend> backend, std::string unitId)
    : backend_(std::move(backend)), unitId_(std::move(unitId)) {}

void InterstitialAd::loadAd(const AdRequest& request) {
    if (auto backend = backend_.lock())
        loadLatest(*this, &InterstitialAd::load_, *backend,
                   {AdInventory::MobileInterstitial, unitId_, request});
}

void InterstitialAd::show() {
    auto backend = backend_.lock();
    if (!backend || !isLoaded()) return;
    const AdFill& fill = backend->fill(AdInventory::MobileInterstitial);
    if (fill.outcome == AdShowOutcome::Failed) return;
    // The ad on screen holds itself until it is closed and is heard to the end, as a real
    // network's is, even when its object was destroyed to request the next one meanwhile.
    auto me = shared_from_this();
    AdOverlay overlay{"Mobile-ads interstitial", false, fill.showSeconds};
    overlay.untilClosed = true;
    const bool opened = backend->openOverlay(
        std::move(overlay), [me](AdBackend::OverlayEnd) { me->onAdClosed.raise(); },
        [me] { me->onAdLeftApplication.raise(); });
    if (!opened) return;
    load_.loaded = false;
    backend->raiseLater(0, [me] { me->onAdOpening.raise(); });
}

void InterstitialAd::destroy() {
    load_.destroyed = true;
    load_.loaded = false;
}

}  // namespace engine
