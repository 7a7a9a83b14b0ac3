/*
 * Keeps the splash network's consent, ad objects and splash record, and puts up the splash and the
 * exit ad. Both depend on the interstitial stock's fill flag and open without an end handler, so
 * nothing here hears them close.
 */
#include "engine/platform/ads/splash_ad_network.h"

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

void SplashAdNetwork::setUserConsent(const std::string& type, bool granted, std::int64_t timestampMs) {
    consent_ = UserConsent{type, granted, timestampMs};
}

std::shared_ptr<SplashNetworkAd> SplashAdNetwork::createInterstitialAd() {
    ads_.push_back(std::make_shared<SplashNetworkAd>(backend_));
    return ads_.back();
}

void SplashAdNetwork::showSplash(SplashConfig config) {
    // Recorded before the stock is checked, so a splash that never came up is listed too.
    splashes_.push_back(config);
    // The splash is the network's own interstitial stock: with nothing to fill, nothing shows.
    auto backend = backend_.lock();
    if (backend && backend->fill(AdInventory::SplashInterstitial).fill) {
        backend->openOverlay({"Splash", false, backend->settings().splashSeconds}, nullptr);
    }
}

bool SplashAdNetwork::onBackPressed() {
    auto backend = backend_.lock();
    if (!backend) return false;
    const AdFill& fill = backend->fill(AdInventory::SplashInterstitial);
    if (!fill.fill) return false;
    AdOverlay exitAd{"Exit ad", false, fill.showSeconds};
    exitAd.untilClosed = true;
    return backend->openOverlay(std::move(exitAd), nullptr);
}

}  // namespace engine
