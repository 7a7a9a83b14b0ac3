/*
 * Fronts three ad sources for the game: a splash network, a mobile-ads network reached through
 * AdmobScript, and a video-ad service. Create puts a manager in the scene and registers it; the
 * registered one is kept across scene loads, and a second copy destroys itself when it wakes.
 * onStart sets up the three sources, after which the show operations, also reachable by name
 * through describe, start ads whose results come back in callbacks. Rewarded videos from all three
 * end in AdRewardPayment::Pay, and the fall-back operations pick a source by readiness.
 */
#include "game/ads/ads_manager.h"

#include <array>
#include <chrono>
#include <utility>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_platform.h"
#include "game/ads/ad_reward_payment.h"
#include "game/ads/ad_settings.h"

namespace {

engine::SplashAdNetwork& splashNetwork() {
    return engine::AdPlatform::current().splashNetwork();
}
engine::VideoAdService& videoService() {
    return engine::AdPlatform::current().videoAds();
}

// Wall-clock time since the Unix epoch, as a consent timestamp needs; a steady clock would count
// from an arbitrary point.
std::int64_t utcMillisecondsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The splash network's logging handlers: made once, added to every interstitial object.
void StartAppShown() {
    engine::Log::info("Vantor::RaiseAdShown");
}
void StartAppLoadingFailed(const std::string& message) {
    engine::Log::info("Vantor::RaiseAdLoadingFailed " + message);
}
void StartAppClosed() {
    engine::Log::info("Vantor::RaiseAdClosed");
}
void StartAppClicked() {
    engine::Log::info("Vantor::RaiseAdClicked");
}
// Takes the completion id because the event passes one, but leaves it unused: a video watched in a
// plain interstitial pays nothing.
void StartAppVideoCompleted(std::uint64_t) {
    engine::Log::info("Vantor::RaiseAdVideoCompleted");
}

// Shared by every rewarded request of the splash network.
void StartAppRewardedCompleted(std::uint64_t completionId) {
    // Logged before paying, so the line appears even for a repeated completion that Pay then
    // ignores.
    engine::Log::info("VideoCompleted");
    AdRewardPayment::Pay(completionId);
}

// An ad object shows itself once it has loaded, if it is ready then.
void ShowWhenLoaded(const std::shared_ptr<engine::SplashNetworkAd>& ad, std::optional<std::string> tag) {
    // The handler is stored inside the ad it refers to. A shared pointer here would make the ad
    // own itself and never be freed, so it holds a weak one and does nothing if the ad is already
    // gone.
    ad->onLoaded.add([weak = std::weak_ptr(ad), tag] {
        if (auto a = weak.lock(); a && a->isReady()) a->show(tag);
    });
}

// Severity and text for one video result, kept together so that LogVideoResult needs no branching.
struct VideoResultLog {
    engine::LogLevel level;
    const char* text;
};
// Indexed by ShowResult: failed, skipped, finished.
constexpr std::array<VideoResultLog, 3> kVideoResultLogs = {{
    {engine::LogLevel::Error, "Video failed to show"},
    {engine::LogLevel::Warning, "Video was skipped - Do NOT reward the player"},
    {engine::LogLevel::Info, "Video completed - Offer a reward to the player"},
}};

}  // namespace

engine::Handle<AdsManager> AdsManager::_instance;

// Each choice pairs a readiness test with the matching show method, so ShowFirstRewarded can try
// the networks in whatever order it is given.
const AdsManager::RewardedChoice AdsManager::kVantorRewarded{&AdsManager::IsVantorReady,
                                                             &AdsManager::ShowVantorRewardedAd};
const AdsManager::RewardedChoice AdsManager::kAdmobRewarded{&AdsManager::IsAdmobRewardedReady,
                                                            &AdsManager::ShowAdmobRewardedVideoAd};
const AdsManager::RewardedChoice AdsManager::kStartAppRewarded{&AdsManager::IsStartAppReady,
                                                               &AdsManager::ShowStartAppRewardedVideo};

// Null until a manager has registered, so callers must check the result.
AdsManager* AdsManager::Instance() {
    return _instance.get();
}

AdsManager& AdsManager::Create(engine::Runtime& runtime, const AdSettings& settings) {
    engine::Entity& object = runtime.createEntity("AdsManager");
    // Copies the ids, the banner position and the test flags. The mode and the simulation block of
    // the settings are not passed on to the manager.
    AdsManager& manager = object.addComponentWith<AdsManager>([&settings](AdsManager& m) {
        m.IsAdmobTestAds = settings.IsAdmobTestAds;
        m.IsVantorTestAds = settings.IsVantorTestAds;
        m.bannerSizePos = settings.bannerSizePos;
        m.bannerId = settings.bannerId;
        m.interstitialId = settings.interstitialId;
        m.admobRewardedVideoId = settings.admobRewardedVideoId;
        m.VantorGameId = settings.VantorGameId;
        m.VantorRewardedVideoPlacementId = settings.VantorRewardedVideoPlacementId;
        m.placementId = settings.placementId;
    });
    // Registered now, not at its wake, so the scene's other components can reach it while the
    // scene is still being built.
    if (!_instance) manager.registerInstance();
    // If another manager was registered before, this returns the new, unregistered copy, which
    // removes itself at its wake; use Instance to reach the lasting one.
    return manager;
}

// Publishes the operations under fixed names. A caller that uses a name depends on its exact
// spelling, so renaming a method must leave its string alone. The table's type admits only methods
// without arguments that return nothing.
void AdsManager::describe(engine::OperationTable& ops) {
    using Op = void (AdsManager::*)();
    static const std::pair<const char*, Op> kOperations[] = {
        {"ShowStartAppInitialization", &AdsManager::ShowStartAppInitialization},
        {"ShowStartAppSplashScreen", &AdsManager::ShowStartAppSplashScreen},
        {"ShowStartAppSplashAndQuite", &AdsManager::ShowStartAppSplashAndQuite},
        {"ShowStartAppInterstitial", &AdsManager::ShowStartAppInterstitial},
        {"ShowStartAppRewardedVideo", &AdsManager::ShowStartAppRewardedVideo},
        {"ShowStartAppBannerAtTopCenter", &AdsManager::ShowStartAppBannerAtTopCenter},
        {"ShowStartAppBannerAtBottomCenter", &AdsManager::ShowStartAppBannerAtBottomCenter},
        {"HideStartAppBanner", &AdsManager::HideStartAppBanner},
        {"ShowBanner", &AdsManager::ShowBanner},
        {"HideBanner", &AdsManager::HideBanner},
        {"ShowInterstitialAd", &AdsManager::ShowInterstitialAd},
        {"ShowAdmobRewardedVideoAd", &AdsManager::ShowAdmobRewardedVideoAd},
        {"ShowVantorAd", &AdsManager::ShowVantorAd},
        {"ShowVantorRewardedAd", &AdsManager::ShowVantorRewardedAd},
        {"ShowBannerAtTopCenter", &AdsManager::ShowBannerAtTopCenter},
        {"ShowBannerAtTopRight", &AdsManager::ShowBannerAtTopRight},
        {"ShowBannerAtTopLeft", &AdsManager::ShowBannerAtTopLeft},
        {"ShowBannerAtBottomCenter", &AdsManager::ShowBannerAtBottomCenter},
        {"ShowBannerAtBottomRight", &AdsManager::ShowBannerAtBottomRight},
        {"ShowBannerAtBottomLeft", &AdsManager::ShowBannerAtBottomLeft},
        {"ShowSmartBannerAtTopCenter", &AdsManager::ShowSmartBannerAtTopCenter},
        {"ShowSmartBannerAtTopRight", &AdsManager::ShowSmartBannerAtTopRight},
        {"ShowSmartBannerAtTopLeft", &AdsManager::ShowSmartBannerAtTopLeft},
        {"ShowSmartBannerAtBottomCenter", &AdsManager::ShowSmartBannerAtBottomCenter},
        {"ShowSmartBannerAtBottomLeft", &AdsManager::ShowSmartBannerAtBottomLeft},
        {"ShowSmartBannerAtBottomRight", &AdsManager::ShowSmartBannerAtBottomRight},
        {"ShowVantorOrInterstitialAd", &AdsManager::ShowVantorOrInterstitialAd},
        {"ShowInterstitialOrVantorAd", &AdsManager::ShowInterstitialOrVantorAd},
        {"ShowVantorRewardedOrAdmobRewardedOrStartAppRewarded",
         &AdsManager::ShowVantorRewardedOrAdmobRewardedOrStartAppRewarded},
        {"ShowAdmobRewardedOrVantorRewardedOrStartAppRewarded",
         &AdsManager::ShowAdmobRewardedOrVantorRewardedOrStartAppRewarded},
        {"ShowStartAppRewardedOrAdmobRewardedOrVantorRewarded",
         &AdsManager::ShowStartAppRewardedOrAdmobRewardedOrVantorRewarded},
    };
    for (const auto& [name, op] : kOperations) ops.add(name, op);
}

// Runs twice for a manager made by Create, first there and again at its wake, so whatever is added
// here must stand being repeated.
void AdsManager::registerInstance() {
    _instance = this;
    runtime().keepAcrossLoads(entity());
}

void AdsManager::onWake() {
    // Finding itself registered is the normal case after Create and must not lead to destruction;
    // only a different manager makes this one the surplus copy.
    if (AdsManager* registered = _instance.get(); registered && registered != this) {
        runtime().destroy(entity());
        return;
    }
    registerInstance();
}

void AdsManager::onStart() {
    // A copy that removed itself at its wake still gets its start before the sweep.
    if (_instance.get() != this) return;
    // Must come before the splash screen, because it hands the user's consent to the splash
    // network before anything is loaded or shown.
    ShowStartAppInitialization();
    ShowStartAppSplashScreen();
    // Overwrites the configured ids in the fields, not just for this call, because InitAdmob reads
    // two of them from there.
    if (IsAdmobTestAds) {
        bannerId = AdmobScript::kTestBannerId;
        interstitialId = AdmobScript::kTestInterstitialId;
        admobRewardedVideoId = AdmobScript::kTestRewardedVideoId;
    }
    InitAdmob(bannerId, interstitialId, admobRewardedVideoId);
    // On a platform without the video service the game id is not handed over, and the other two
    // networks work on their own.
    if (videoService().isSupported()) videoService().initialize(VantorGameId, IsVantorTestAds);
}

// The banner and interstitial ids come from the fields and only the rewarded id from its argument.
// onStart passes those same fields, so the two agree; a caller with other ids would have to set
// the fields first.
void AdsManager::InitAdmob(const std::string&, const std::string&, const std::string& rewardedVideo) {
    admob = &AdmobScript::Instance();
    admob->InitializeAdmob(bannerId, interstitialId, rewardedVideo, bannerSizePos);
}

// --- splash network ------------------------------------------------------------------------

void AdsManager::ShowStartAppInitialization() {
    engine::SplashAdNetwork& sdk = splashNetwork();
    sdk.setUserConsent("pas", true, utcMillisecondsNow());
    // Kept in a field because IsStartAppReady asks this object later whether the network has an
    // ad.
    StartAppAllAds = sdk.createInterstitialAd();
    for (engine::SplashAdType type :
         {engine::SplashAdType::Automatic, engine::SplashAdType::FullScreen, engine::SplashAdType::OfferWall,
          engine::SplashAdType::Rewarded, engine::SplashAdType::Video}) {
        // All five types are loaded into the same object, so its readiness does not tell which
        // type arrived.
        StartAppAllAds->load(type);
    }
}

void AdsManager::ShowStartAppSplashScreen() {
    splashNetwork().showSplash({engine::SplashTheme::Blaze});
}

void AdsManager::ShowStartAppSplashAndQuite() {
    // Hands the network a back press and leaves the rest to it.
    splashNetwork().onBackPressed();
}

void AdsManager::ShowStartAppInterstitial() {
    auto ad = splashNetwork().createInterstitialAd();
    // Attached before load, so the ad is shown even if loading finishes at once. Each call makes a
    // new ad object, separate from the one loaded at start.
    ShowWhenLoaded(ad, "myTag");
    ad->load(engine::SplashAdType::Automatic);
    ad->onShown.add(StartAppShown);
    ad->onLoadingFailed.add(StartAppLoadingFailed);
    ad->onClosed.add(StartAppClosed);
    ad->onClicked.add(StartAppClicked);
    ad->onVideoCompleted.add(StartAppVideoCompleted);
}

void AdsManager::ShowStartAppRewardedVideo() {
    auto ad = splashNetwork().createInterstitialAd();
    ShowWhenLoaded(ad, std::nullopt);
    // The paying handler is in place before the load, and so before the ad can show itself and
    // complete.
    ad->onVideoCompleted.add(StartAppRewardedCompleted);
    ad->load(engine::SplashAdType::Rewarded);
}

void AdsManager::ShowStartAppBannerAtTopCenter() {
    HideBanner();
}

void AdsManager::ShowStartAppBannerAtBottomCenter() {
    HideBanner();
}

// --- mobile-ads network ----------------------------------------------------------------------

void AdsManager::ShowBanner() {
    Admob().ShowBanner();
}

void AdsManager::HideBanner() {
    Admob().HideBanner();
}

// With no interstitial loaded, AdmobScript logs that and shows nothing.
void AdsManager::ShowInterstitialAd() {
    Admob().ShowInterstitial();
}

void AdsManager::ShowAdmobRewardedVideoAd() {
    Admob().ShowRewardedAd();
}

// --- video-ad service ----------------------------------------------------------------------

void AdsManager::ShowVantorAd() {
    ShowVantorVideo(placementId, false);
}

// Uses its own placement id, and a finished video is paid.
void AdsManager::ShowVantorRewardedAd() {
    ShowVantorVideo(VantorRewardedVideoPlacementId, true);
}

void AdsManager::ShowVantorVideo(const std::string& placement, bool pays) {
    engine::ShowOptions options;
    options.rewarded = pays;
    // pays is captured by value because the result can arrive after this method has returned. The
    // callback does not touch the manager, so it does not matter whether that still exists.
    options.resultCallback = [pays](engine::ShowResult result, std::uint64_t completionId) {
        LogVideoResult(result);
        // Both conditions are needed: a skipped or failed rewarded video pays nothing, and neither
        // does a finished ordinary one.
        if (pays && result == engine::ShowResult::Finished) AdRewardPayment::Pay(completionId);
    };
    videoService().show(placement, std::move(options));
}

void AdsManager::LogVideoResult(engine::ShowResult result) {
    // The result is the index, with no range check, so a new ShowResult value needs a row in the
    // table at the same position.
    const VideoResultLog& log = kVideoResultLogs[static_cast<std::size_t>(result)];
    engine::Log::write(log.level, log.text);
}

// --- fall-backs ----------------------------------------------------------------------------

bool AdsManager::IsVantorReady() {
    return videoService().isReady();
}

bool AdsManager::IsAdmobRewardedReady() {
    return Admob().IsAdmobRewardedVideoLoaded();
}

bool AdsManager::IsStartAppReady() {
    // Before ShowStartAppInitialization has made the object, the network counts as not ready.
    return StartAppAllAds && StartAppAllAds->isReady();
}

void AdsManager::ShowVantorOrInterstitialAd() {
    if (IsVantorReady()) {
        ShowVantorAd();
    } else {
        // The fall-back is not tested first; when no interstitial is loaded either, the request
        // ends in AdmobScript's log line.
        ShowInterstitialAd();
    }
}

void AdsManager::ShowInterstitialOrVantorAd() {
    // Both sources are tested here, so when neither is ready the call ends with no ad and no log
    // line.
    if (Admob().IsInterstitialLoaded()) {
        ShowInterstitialAd();
    } else if (IsVantorReady()) {
        ShowVantorAd();
    }
}

// Asks the three choices in the order given and shows the first that is ready. If the first is not
// ready but the other two are, the second plays and the third is not even asked.
void AdsManager::ShowFirstRewarded(const RewardedChoice& first, const RewardedChoice& second,
                                   const RewardedChoice& third) {
    for (const RewardedChoice* choice : {&first, &second, &third}) {
        if ((this->*choice->ready)()) {
            (this->*choice->show)();
            // Stopping here keeps one request from starting two videos, and with them two
            // payments.
            return;
        }
    }
    // Reached when none of the three was ready; the player gets no ad and no coins.
    engine::Log::info(" Rewarded Ad is not Loaded. ");
}

void AdsManager::ShowVantorRewardedOrAdmobRewardedOrStartAppRewarded() {
    // With the video service not ready and the mobile-ads rewarded ad loaded, the latter plays.
    ShowFirstRewarded(kVantorRewarded, kAdmobRewarded, kStartAppRewarded);
}

void AdsManager::ShowAdmobRewardedOrVantorRewardedOrStartAppRewarded() {
    ShowFirstRewarded(kAdmobRewarded, kVantorRewarded, kStartAppRewarded);
}

void AdsManager::ShowStartAppRewardedOrAdmobRewardedOrVantorRewarded() {
    // The splash network goes first here, and the video service is the last resort.
    ShowFirstRewarded(kStartAppRewarded, kAdmobRewarded, kVantorRewarded);
}
