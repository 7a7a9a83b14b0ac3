/*
 * Wraps the mobile-ads network behind one object that holds the current banner, interstitial and
 * rewarded ad. InitializeAdmob stores the unit ids and requests all three; each request makes a
 * new ad object, attaches its handlers and then starts the load. Showing a loaded interstitial or
 * rewarded ad requests its successor straight away. The handler for an earned reward is the one
 * that does more than log: it passes the completion id to AdRewardPayment.
 */
#include "game/ads/admob_script.h"

#include <array>
#include <charconv>

#include "engine/core/log.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/ads/ad_request_builder.h"
#include "game/ads/ad_reward_payment.h"

namespace {

// One banner choice split into the two values that createBannerView takes.
struct BannerLayout {
    engine::AdSize size;
    engine::AdPosition position;
};

// Indexed by BannerSizeAndPosition.
constexpr std::array<BannerLayout, 12> kBannerLayouts = {{
    {engine::AdSize::Banner, engine::AdPosition::Top},
    {engine::AdSize::Banner, engine::AdPosition::TopRight},
    {engine::AdSize::Banner, engine::AdPosition::TopLeft},
    {engine::AdSize::Banner, engine::AdPosition::Bottom},
    {engine::AdSize::Banner, engine::AdPosition::BottomRight},
    {engine::AdSize::Banner, engine::AdPosition::BottomLeft},
    {engine::AdSize::SmartBanner, engine::AdPosition::Top},
    {engine::AdSize::SmartBanner, engine::AdPosition::TopRight},
    {engine::AdSize::SmartBanner, engine::AdPosition::TopLeft},
    {engine::AdSize::SmartBanner, engine::AdPosition::Bottom},
    {engine::AdSize::SmartBanner, engine::AdPosition::BottomRight},
    {engine::AdSize::SmartBanner, engine::AdPosition::BottomLeft},
}};

// The shortest text that reads back as the same number ("10", "2.5"), whatever the locale.
std::string amountText(double amount) {
    // The shortest form of a double takes at most 24 characters, so 32 leaves room and the error
    // result of to_chars need not be checked. No terminator is written, hence the string built
    // from the two ends.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, amount).ptr;
    return std::string(text, end);
}

// Asks for the current platform at each use instead of keeping a reference.
engine::MobileAds& network() {
    return engine::AdPlatform::current().mobileAds();
}

}  // namespace

// The static object keeps its address until the program exits, which the handlers below rely on:
// they capture this.
AdmobScript& AdmobScript::Instance() {
    static AdmobScript instance;
    return instance;
}

// The ids and the type are stored first because the three requests read them from the fields, not
// from arguments. Calling it again replaces all three ads.
void AdmobScript::InitializeAdmob(const std::string& bannerUnitId, const std::string& interstitialUnitId,
                                  const std::string& rewardedVideoId, BannerSizeAndPosition bannerTy) {
    bannerId = bannerUnitId;
    interstitialId = interstitialUnitId;
    admobRewardedVideoId = rewardedVideoId;
    bannerType = bannerTy;
    RequestBanner();
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

// Shared by all three kinds of ad, so a change here affects every request.
engine::AdRequest AdmobScript::BuildRequest() {
    return engine::AdRequestBuilder()
        .addTestDevice("SIMULATOR")
        .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
        .addKeyword("game")
        .setGender(engine::AdGender::Male)
        .setBirthday({1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

void AdmobScript::RequestBanner() {
    // The view is shared, so dropping this pointer might not end it; destroy takes the old banner
    // down whoever else still holds it.
    if (bannerView) bannerView->destroy();
    // The type is used as an index without a check, so it must be one of the twelve enum values; a
    // new value needs its own row in the table.
    const BannerLayout layout = kBannerLayouts[static_cast<std::size_t>(bannerType)];
    bannerView = network().createBannerView(bannerId, layout.size, layout.position);
    // Handlers are attached before loadAd, so an event raised as soon as loading starts still
    // reaches them. The other two requests keep the same order.
    bannerView->onAdLoaded.add([this] { HandleAdLoaded(); });
    bannerView->onAdFailedToLoad.add([this](const std::string& m) { HandleAdFailedToLoad(m); });
    bannerView->onAdOpening.add([this] { HandleAdOpened(); });
    bannerView->onAdClosed.add([this] { HandleAdClosed(); });
    bannerView->onAdLeftApplication.add([this] { HandleAdLeftApplication(); });
    bannerView->loadAd(BuildRequest());
}

void AdmobScript::RequestInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial = network().createInterstitialAd(interstitialId);
    interstitial->onAdLoaded.add([this] { HandleInterstitialLoaded(); });
    interstitial->onAdFailedToLoad.add([this](const std::string& m) { HandleInterstitialFailedToLoad(m); });
    interstitial->onAdOpening.add([this] { HandleInterstitialOpened(); });
    interstitial->onAdClosed.add([this] { HandleInterstitialClosed(); });
    interstitial->onAdLeftApplication.add([this] { HandleInterstitialLeftApplication(); });
    interstitial->loadAd(BuildRequest());
}

void AdmobScript::CreateAndLoadRewardedAd() {
    // Unlike the banner and the interstitial, the old rewarded ad gets no destroy call; this
    // wrapper just lets go of its pointer.
    rewardedAd = network().createRewardedAd(admobRewardedVideoId);
    rewardedAd->onAdLoaded.add([this] { HandleRewardedAdLoaded(); });
    rewardedAd->onAdFailedToLoad.add([this](const std::string& m) { HandleRewardedAdFailedToLoad(m); });
    rewardedAd->onAdOpening.add([this] { HandleRewardedAdOpening(); });
    rewardedAd->onAdFailedToShow.add([this](const std::string& m) { HandleRewardedAdFailedToShow(m); });
    rewardedAd->onUserEarnedReward.add([this](const engine::AdReward& r) { HandleUserEarnedReward(r); });
    rewardedAd->onAdClosed.add([this] { HandleRewardedAdClosed(); });
    rewardedAd->loadAd(BuildRequest());
}

void AdmobScript::ShowBanner() {
    // Does nothing until a first RequestBanner has made a view.
    if (bannerView) bannerView->show();
}

void AdmobScript::HideBanner() {
    if (bannerView) bannerView->hide();
}

// Changing the position means a new banner and a new load, not a move of the existing one. The
// type is remembered, so a later plain RequestBanner uses it too.
void AdmobScript::RequestBannerAt(BannerSizeAndPosition type) {
    bannerType = type;
    RequestBanner();
}

void AdmobScript::ShowInterstitial() {
    // Covers both an interstitial that was never requested and one still loading or failed. No new
    // request is started on this path.
    if (!IsInterstitialLoaded()) {
        engine::Log::info("Interstitial is not ready yet");
        return;
    }
    interstitial->show();
    RequestInterstitial();
}

void AdmobScript::ShowRewardedAd() {
    // As with the interstitial, returning here leaves the current ad object in place, so a load in
    // progress is not thrown away.
    if (!IsAdmobRewardedVideoLoaded()) {
        engine::Log::info("Rewarded ad is not ready yet");
        return;
    }
    rewardedAd->show();
    CreateAndLoadRewardedAd();
}

void AdmobScript::HandleAdLoaded() {
    engine::Log::info("HandleAdLoaded event received");
}

void AdmobScript::HandleAdFailedToLoad(const std::string& message) {
    // The logged name differs from the method's; search the log for HandleFailedToReceiveAd.
    engine::Log::info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobScript::HandleAdOpened() {
    engine::Log::info("HandleAdOpened event received");
}

void AdmobScript::HandleAdClosed() {
    engine::Log::info("HandleAdClosed event received");
}

void AdmobScript::HandleAdLeftApplication() {
    engine::Log::info("HandleAdLeftApplication event received");
}

void AdmobScript::HandleInterstitialLoaded() {
    engine::Log::info("HandleInterstitialLoaded event received");
}

// Logs the failure without starting another request.
void AdmobScript::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::Log::info("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdmobScript::HandleInterstitialOpened() {
    engine::Log::info("HandleInterstitialOpened event received");
}

void AdmobScript::HandleInterstitialClosed() {
    engine::Log::info("HandleInterstitialClosed event received");
}

void AdmobScript::HandleInterstitialLeftApplication() {
    engine::Log::info("HandleInterstitialLeftApplication event received");
}

void AdmobScript::HandleRewardedAdLoaded() {
    engine::Log::info("HandleRewardedAdLoaded event received");
}

void AdmobScript::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::Log::info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdmobScript::HandleRewardedAdOpening() {
    engine::Log::info("HandleRewardedAdOpening event received");
}

void AdmobScript::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Log::info("HandleRewardedAdFailedToShow event received with message: " + message);
}

// The reported amount goes to the log alone; the payment takes just the completion id, which lets
// AdRewardPayment ignore a repeated report.
void AdmobScript::HandleUserEarnedReward(const engine::AdReward& reward) {
    engine::Log::info("HandleRewardedAdRewarded event received for " + amountText(reward.amount) + " " +
                      reward.type);
    AdRewardPayment::Pay(reward.completionId);
}

// Closing pays nothing: the coins depend on the earned-reward event, so an ad closed without that
// event leaves the balance alone.
void AdmobScript::HandleRewardedAdClosed() {
    engine::Log::info("HandleRewardedAdClosed event received");
}
