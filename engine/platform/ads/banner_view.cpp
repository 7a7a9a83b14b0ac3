/*
 * Loads a banner, keeps the flags that decide whether it is on screen and raises its click events.
 * Destroying works on load_, while show and hide touch nothing but hidden_.
 */
#include "engine/platform/ads/banner_view.h"

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

BannerView::BannerView(std::weak_ptr<AdBackend> backend, std::string unitId, AdSize size, AdPosition position)
    : backend_(std::move(backend)), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest& request) {
    if (auto backend = backend_.lock())
        loadLatest(*this, &BannerView::load_, *backend, {AdInventory::MobileBanner, unitId_, request});
}

void BannerView::show() {
    hidden_ = false;
}

void BannerView::hide() {
    hidden_ = true;
}

void BannerView::destroy() {
    load_.destroyed = true;
    load_.loaded = false;
}

void BannerView::click() {
    auto backend = backend_.lock();
    if (!backend || !isVisible()) return;
    // The events run later, when the banner may be gone or destroyed, hence the weak pointer and
    // the second check. Holding me keeps it alive through all three events, even if a handler
    // drops the last reference.
    backend->raiseLater(0, [self = weak_from_this()] {
        auto me = self.lock();
        if (!me || me->load_.destroyed) return;
        me->onAdOpening.raise();
        me->onAdLeftApplication.raise();
        me->onAdClosed.raise();
    });
}

}  // namespace engine
