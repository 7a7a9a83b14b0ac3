#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/platform/ads/rewarded_ad.h"

namespace engine {

class AdBackend;

/// The mobile-ads network stand-in: makes banners, interstitials and rewarded ads. Game thread.
class MobileAds {
  public:
    explicit MobileAds(std::weak_ptr<AdBackend> backend) : backend_(std::move(backend)) {}

    std::shared_ptr<BannerView> createBannerView(const std::string& unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& unitId);
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId);

    /// Banners made here that are still held by someone and not destroyed.
    std::vector<std::shared_ptr<BannerView>> liveBanners() const;
    /// Calls visit(const BannerView&) for each of liveBanners(), in the same order, without
    /// making a list: for what asks every frame.
    template <class Visit>
    void forEachLiveBanner(Visit visit) const {
        std::erase_if(banners_, [](const auto& w) { return w.expired(); });
        for (const auto& w : banners_) {
            if (auto b = w.lock(); b && !b->isDestroyed()) visit(std::as_const(*b));
        }
    }

  private:
    std::weak_ptr<AdBackend> backend_;
    mutable std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace engine
