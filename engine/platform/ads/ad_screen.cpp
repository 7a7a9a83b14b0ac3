/*
 * Turns the overlay and the live banners into screen rectangles, and taps and the back key into
 * calls on the platform. layout() and bannerRect() work from their arguments alone, while tap()
 * and back() ask the platform for the current overlay each time. tap() hit-tests layout() at the
 * stored screen size, so that size must match the one the ad is drawn with.
 */
#include "engine/platform/ads/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/ads/ad_platform.h"

namespace engine {

namespace {

bool inside(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

// The wait is capped at the ad's own length: a 5 s ad offers its close after 3 s, a 2 s one after
// 2 s.
bool closeOffered(const AdOverlay& ad) {
    return !ad.countdown && ad.seconds - ad.secondsLeft >= std::min(AdScreen::kCloseAfterSeconds, ad.seconds);
}

float anchorX(AdPosition p, float width, float screenWidth) {
    switch (p) {
        case AdPosition::TopLeft:
        case AdPosition::BottomLeft:
            return 0;
        case AdPosition::TopRight:
        case AdPosition::BottomRight:
            return screenWidth - width;
        default:
            return (screenWidth - width) * 0.5f;
    }
}

bool atTop(AdPosition p) {
    return p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight;
}

}  // namespace

AdScreen::Layout AdScreen::layout(const AdOverlay& ad, Vector2 screen) {
    // Sizes scale with height only: at 1920 x 1080 u is 1.5, so the close button is 120 px square
    // at (1776, 24).
    const float u = screen.y / 720;
    Layout l;
    l.backdrop = {0, 0, screen.x, screen.y};
    l.mark = {24 * u, 20 * u, 200 * u, 44 * u};
    l.title = {screen.x * 0.5f - 400 * u, screen.y * 0.5f - 40 * u, 800 * u, 80 * u};
    l.countdown = {screen.x * 0.5f - 250 * u, screen.y * 0.5f + 70 * u, 500 * u, 56 * u};
    if (closeOffered(ad)) l.close = {screen.x - 96 * u, 16 * u, 80 * u, 80 * u};
    return l;
}

std::string AdScreen::countdownText(const AdOverlay& ad) {
    // Rounds up, so 3.2 s left reads "4 s" and 0 shows only once no time is left.
    return (ad.paysReward ? "Reward in " : "Ends in ") + std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))) +
           " s";
}

std::optional<Rect> AdScreen::bannerRect(const BannerView& banner, Vector2 screen) {
    if (!banner.isVisible()) return std::nullopt;
    const float point = screen.y / kPointsTall;
    const bool smart = banner.size() == AdSize::SmartBanner;
    const float w = smart ? screen.x : kBannerWidth * point;
    const float h = (smart ? kSmartBannerHeight : kBannerHeight) * point;
    return Rect{anchorX(banner.position(), w, screen.x), atTop(banner.position()) ? 0 : screen.y - h, w, h};
}

std::vector<Rect> AdScreen::banners(const AdPlatform& ads, Vector2 screen) {
    std::vector<Rect> out;
    forEachBanner(ads, screen, [&out](const Rect& r) { out.push_back(r); });
    return out;
}

bool AdScreen::covering() const {
    return ads_.overlay().has_value();
}

bool AdScreen::tap(Vector2 point) {
    const auto ad = ads_.overlay();
    if (!ad) return false;
    const Layout l = layout(*ad, screen_);
    // Until the close button is offered l.close is empty, and a tap in its corner clicks the ad.
    if (l.close && inside(*l.close, point)) {
        ads_.pressClose();
    } else {
        ads_.clickOverlay();
    }
    return true;
}

bool AdScreen::back() {
    const auto ad = ads_.overlay();
    if (!ad) return false;
    // A countdown never passes closeOffered(), so it is let through by itself; too early for an
    // interstitial, the key is still swallowed.
    if (ad->countdown || closeOffered(*ad)) ads_.pressClose();
    return true;
}

}  // namespace engine
