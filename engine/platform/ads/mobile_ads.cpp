/*
 * Makes the ad objects, handing each the backend weakly, and keeps track of banners alone so that
 * they can be listed for drawing.
 */
#include "engine/platform/ads/mobile_ads.h"

#include <algorithm>

namespace engine {

std::shared_ptr<BannerView> MobileAds::createBannerView(const std::string& unitId, AdSize size,
                                                        AdPosition position) {
    auto banner = std::make_shared<BannerView>(backend_, unitId, size, position);
    // Held weakly: the caller's pointer keeps the banner alive, and dropping it takes the banner
    // off the list.
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> MobileAds::createInterstitialAd(const std::string& unitId) {
    return std::make_shared<InterstitialAd>(backend_, unitId);
}

std::shared_ptr<RewardedAd> MobileAds::createRewardedAd(const std::string& unitId) {
    return std::make_shared<RewardedAd>(backend_, unitId);
}

std::vector<std::shared_ptr<BannerView>> MobileAds::liveBanners() const {
    // Prunes in a const method, hence the mutable list; destroyed banners still held stay in it
    // and are skipped below.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : banners_) {
        if (auto b = w.lock(); b && !b->isDestroyed()) out.push_back(std::move(b));
    }
    return out;
}

}  // namespace engine
