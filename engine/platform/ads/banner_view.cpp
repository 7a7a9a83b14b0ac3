#include "engine/platform/ads/banner_view.h"

#include "engine/platform/ads/ad_backend_internal.h"

namespace engine {

BannerView::BannerView(std::weak_ptr<AdBackend> backend, std::string unitId, AdSize size, AdPosition position)
    : backend_(std::move(backend)), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest& request) {
    auto backend = backend_.lock();
    if (!backend || destroyed_) return;
    const std::uint64_t serial = ++loadSerial_;
    backend->load({AdInventory::MobileBanner, unitId_, request},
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

void BannerView::show() {
    hidden_ = false;
}

void BannerView::hide() {
    hidden_ = true;
}

void BannerView::destroy() {
    destroyed_ = true;
    loaded_ = false;
}

void BannerView::click() {
    auto backend = backend_.lock();
    if (!backend || !isVisible()) return;
    backend->raiseLater(0, [self = weak_from_this()] {
        auto me = self.lock();
        if (!me || me->destroyed_) return;
        me->onAdOpening.raise();
        me->onAdLeftApplication.raise();
        me->onAdClosed.raise();
    });
}

}  // namespace engine
