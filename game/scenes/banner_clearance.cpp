#include "game/scenes/banner_clearance.h"

#include <algorithm>

#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/ads/ad_screen.h"

void BannerClearance::add(engine::RectTransform& place) {
    moved_.push_back({&place, place.anchoredPosition});
}

float BannerClearance::topStrip(engine::Vector2 canvasSize) {
    float strip = 0;
    // Banners are laid out in the units they are asked in; y runs down from the top.
    // Asked every frame: visited in place, no list made.
    engine::AdScreen::forEachBanner(engine::AdPlatform::current(), canvasSize, [&](const engine::Rect& b) {
        if (b.y < canvasSize.y * 0.5f) strip = std::max(strip, b.yMax());
    });
    return strip;
}

void BannerClearance::onLateFrame() {
    if (!canvas) return;
    const engine::Rect units = canvas->rect();
    const float strip = topStrip({units.width, units.height});
    if (strip == shown_) return;
    shown_ = strip;
    // Offsets start from the authored position, so repeated changes never add up.
    for (Moved& m : moved_) {
        if (m.place) m.place->anchoredPosition = {m.authored.x, m.authored.y - strip};
    }
}
