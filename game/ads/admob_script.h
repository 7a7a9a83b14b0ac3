#pragma once
#include <memory>
#include <string>

#include "engine/platform/ads/ad_request.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/interstitial_ad.h"
#include "engine/platform/ads/rewarded_ad.h"
#include "game/ads/banner_size_and_position.h"

/// The mobile-ads network for the ad manager: one banner, one interstitial and one rewarded ad
/// at a time, every request built alike, every network event logged, 100 coins for an earned
/// reward. A plain object (on no scene object) that lives for the whole run. Game thread only;
/// the network's events reach its handlers there.
class AdmobScript {
  public:
    /// The network's published test units.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";

    std::shared_ptr<engine::BannerView> bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::RewardedAd> rewardedAd;

    /// The single wrapper, made on first use.
    static AdmobScript& Instance();

    void InitializeAdmob(const std::string& bannerUnitId, const std::string& interstitialUnitId,
                         const std::string& rewardedVideoId, BannerSizeAndPosition bannerTy);
    /// Destroys the banner, then makes and loads a new one for the banner type.
    void RequestBanner();
    /// Destroys the interstitial, then makes and loads a new one.
    void RequestInterstitial();
    /// Makes and loads a new rewarded ad in place of the old one.
    void CreateAndLoadRewardedAd();
    void ShowBanner();
    void HideBanner();

    void ShowBannerAtTopCenter() { RequestBannerAt(BannerSizeAndPosition::BannerTopCenter); }
    void ShowBannerAtTopRight() { RequestBannerAt(BannerSizeAndPosition::BannerTopRight); }
    void ShowBannerAtTopLeft() { RequestBannerAt(BannerSizeAndPosition::BannerTopLeft); }
    void ShowBannerAtBottomCenter() { RequestBannerAt(BannerSizeAndPosition::BannerBottomCenter); }
    void ShowBannerAtBottomRight() { RequestBannerAt(BannerSizeAndPosition::BannerBottomRight); }
    void ShowBannerAtBottomLeft() { RequestBannerAt(BannerSizeAndPosition::BannerBottomLeft); }
    void ShowSmartBannerAtTopCenter() { RequestBannerAt(BannerSizeAndPosition::SmartBannerTopCenter); }
    void ShowSmartBannerAtTopRight() { RequestBannerAt(BannerSizeAndPosition::SmartBannerTopRight); }
    void ShowSmartBannerAtTopLeft() { RequestBannerAt(BannerSizeAndPosition::SmartBannerTopLeft); }
    void ShowSmartBannerAtBottomCenter() { RequestBannerAt(BannerSizeAndPosition::SmartBannerBottomCenter); }
    void ShowSmartBannerAtBottomRight() { RequestBannerAt(BannerSizeAndPosition::SmartBannerBottomRight); }
    void ShowSmartBannerAtBottomLeft() { RequestBannerAt(BannerSizeAndPosition::SmartBannerBottomLeft); }

    bool IsInterstitialLoaded() const { return interstitial && interstitial->isLoaded(); }
    bool IsAdmobRewardedVideoLoaded() const { return rewardedAd && rewardedAd->isLoaded(); }
    /// Shows a loaded interstitial and at once starts loading the next one.
    void ShowInterstitial();
    /// Shows a loaded rewarded ad and at once starts loading the next one.
    void ShowRewardedAd();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    /// Logs the reward as reported and pays 100 coins, whatever the network's amount.
    void HandleUserEarnedReward(const engine::AdReward& reward);
    void HandleRewardedAdClosed();

  private:
    AdmobScript() = default;
    static engine::AdRequest BuildRequest();
    void RequestBannerAt(BannerSizeAndPosition type);

    std::string bannerId = kTestBannerId;
    std::string interstitialId = kTestInterstitialId;
    std::string admobRewardedVideoId = kTestRewardedVideoId;
    BannerSizeAndPosition bannerType = BannerSizeAndPosition::BannerTopCenter;
};
