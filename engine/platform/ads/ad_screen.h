#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/platform/ads/ad_overlay.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/ui/rect.h"

namespace engine {

/// What the ad stand-ins put on a screen, where, and what a touch on them does, as a phone
/// shows real ads: a banner strip at its anchor and size, and the full-screen ad with its
/// "Test ad" mark, its title, a rewarded video's countdown and an interstitial's close button,
/// offered kCloseAfterSeconds after it opened. A rewarded video offers no close until it ends;
/// the back key closes it early, which skips its reward. Screen pixels, y down. Game thread.
class AdScreen {
  public:
    /// An interstitial's close button comes up this long after the ad (or when it ends first).
    static constexpr float kCloseAfterSeconds = 3;
    /// Banner sizes in density-independent points; a phone held sideways is about 360 tall.
    static constexpr float kBannerWidth = 320, kBannerHeight = 50, kSmartBannerHeight = 32;
    static constexpr float kPointsTall = 360;

    /// The parts of a full-screen ad on a screen of this size.
    struct Layout {
        Rect backdrop;
        Rect mark;       ///< "Test ad"
        Rect title;
        Rect countdown;  ///< a rewarded video's time left
        std::optional<Rect> close;
    };
    static Layout layout(const AdOverlay& ad, Vector2 screen);
    /// The words of a video's countdown: "Reward in 4 s", or for a video that pays nothing
    /// "Ends in 4 s".
    static std::string countdownText(const AdOverlay& ad);
    /// Where each banner on screen is.
    static std::vector<Rect> banners(const AdPlatform& ads, Vector2 screen);
    /// Where one banner lies on a screen of this size; nothing while it is hidden.
    static std::optional<Rect> bannerRect(const BannerView& banner, Vector2 screen);
    /// Calls visit(const Rect&) for each of banners(), in the same order, without making a
    /// list: for what asks every frame.
    template <class Visit>
    static void forEachBanner(const AdPlatform& ads, Vector2 screen, Visit visit) {
        ads.mobileAds().forEachLiveBanner([&](const BannerView& banner) {
            if (const std::optional<Rect> r = bannerRect(banner, screen)) visit(*r);
        });
    }

    AdScreen(AdPlatform& ads, Vector2 screen) : ads_(ads), screen_(screen) {}
    void setScreenSize(Vector2 pixels) { screen_ = pixels; }
    /// A full-screen ad is up: the game under it takes no input.
    bool covering() const;
    /// A tap at the point: on the close button it closes the ad, elsewhere on the ad it clicks
    /// it. True when an ad took the tap (then nothing under it may).
    bool tap(Vector2 point);
    /// The device back key: closes an interstitial whose close button is up, and a rewarded
    /// video before its end (no reward). True when an ad took the key.
    bool back();

  private:
    AdPlatform& ads_;
    Vector2 screen_;
};

}  // namespace engine
