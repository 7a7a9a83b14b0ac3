#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/platform/ads/splash_network_ad.h"
#include "engine/platform/ads/video_ad_service.h"
#include "game/ads/admob_script.h"
#include "game/ads/banner_size_and_position.h"

namespace engine {
class Runtime;
}
struct AdSettings;

/// The one ad manager: starts the mobile-ads network, the video-ad service and the splash
/// network once, shows banners, interstitials and rewarded videos, tries the networks in fixed
/// orders, and pays 100 coins for a rewarded video watched to the end. Kept across scene
/// loads; game code reaches it through Instance(). Game thread only.
class AdsManager : public engine::Behavior {
  public:
    bool IsAdmobTestAds = false;
    bool IsVantorTestAds = false;
    BannerSizeAndPosition bannerSizePos = BannerSizeAndPosition::BannerBottomCenter;
    std::string bannerId = AdmobScript::kTestBannerId;
    std::string interstitialId = AdmobScript::kTestInterstitialId;
    std::string admobRewardedVideoId = AdmobScript::kTestRewardedVideoId;
    std::string VantorGameId;
    std::string VantorRewardedVideoPlacementId;
    /// Pre-loaded at start with every ad type; never shown, it only tells whether the splash
    /// network can serve a rewarded video.
    std::shared_ptr<engine::SplashNetworkAd> StartAppAllAds;

    /// The registered manager, or nullptr before any was made. The scene builders make one
    /// with Create in every scene, so in the game it always answers.
    static AdsManager* Instance();
    /// What the scene builders call: adds an object "AdsManager" with a manager set up from
    /// the settings. The first one becomes the instance at once and survives scene loads; a
    /// later one (the menu built again) removes itself when it wakes.
    static AdsManager& Create(engine::Runtime& runtime, const AdSettings& settings);

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    void onStart() override;

    /// Starts the mobile-ads wrapper with this manager's banner and interstitial units, the
    /// given rewarded unit and bannerSizePos; banID and interID are not used.
    void InitAdmob(const std::string& banID, const std::string& interID, const std::string& rewardedVideo);
    void ShowStartAppInitialization();
    void ShowStartAppSplashScreen();
    void ShowStartAppSplashAndQuite();
    void ShowStartAppInterstitial();
    void ShowStartAppRewardedVideo();
    void ShowStartAppBannerAtTopCenter();
    void ShowStartAppBannerAtBottomCenter();
    /// The splash network shows no banner: nothing to hide.
    void HideStartAppBanner() {}
    void ShowBanner();
    void HideBanner();
    void ShowInterstitialAd();
    void ShowAdmobRewardedVideoAd();
    void ShowVantorAd();
    void ShowVantorRewardedAd();

    void ShowBannerAtTopCenter() { Admob().ShowBannerAtTopCenter(); }
    void ShowBannerAtTopRight() { Admob().ShowBannerAtTopRight(); }
    void ShowBannerAtTopLeft() { Admob().ShowBannerAtTopLeft(); }
    void ShowBannerAtBottomCenter() { Admob().ShowBannerAtBottomCenter(); }
    void ShowBannerAtBottomRight() { Admob().ShowBannerAtBottomRight(); }
    void ShowBannerAtBottomLeft() { Admob().ShowBannerAtBottomLeft(); }
    void ShowSmartBannerAtTopCenter() { Admob().ShowSmartBannerAtTopCenter(); }
    void ShowSmartBannerAtTopRight() { Admob().ShowSmartBannerAtTopRight(); }
    void ShowSmartBannerAtTopLeft() { Admob().ShowSmartBannerAtTopLeft(); }
    void ShowSmartBannerAtBottomCenter() { Admob().ShowSmartBannerAtBottomCenter(); }
    void ShowSmartBannerAtBottomLeft() { Admob().ShowSmartBannerAtBottomLeft(); }
    void ShowSmartBannerAtBottomRight() { Admob().ShowSmartBannerAtBottomRight(); }

    void ShowVantorOrInterstitialAd();
    void ShowInterstitialOrVantorAd();
    void ShowVantorRewardedOrAdmobRewardedOrStartAppRewarded();
    void ShowAdmobRewardedOrVantorRewardedOrStartAppRewarded();
    void ShowStartAppRewardedOrAdmobRewardedOrVantorRewarded();

  private:
    struct RewardedChoice {
        bool (AdsManager::*ready)();
        void (AdsManager::*show)();
    };
    static const RewardedChoice kVantorRewarded;
    static const RewardedChoice kAdmobRewarded;
    static const RewardedChoice kStartAppRewarded;

    void registerInstance();
    /// The wrapper, also before start has set admob, so early calls find no ad instead of none.
    AdmobScript& Admob() { return admob ? *admob : AdmobScript::Instance(); }
    bool IsVantorReady();
    bool IsAdmobRewardedReady();
    bool IsStartAppReady();
    void ShowFirstRewarded(const RewardedChoice& first, const RewardedChoice& second,
                           const RewardedChoice& third);
    void ShowVantorVideo(const std::string& placement, bool pays);
    static void LogVideoResult(engine::ShowResult result);

    static engine::Handle<AdsManager> _instance;
    AdmobScript* admob = nullptr;
    std::string placementId = "rewardedVideo";
};
