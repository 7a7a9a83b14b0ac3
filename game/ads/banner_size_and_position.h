#pragma once
#include <cstdint>

/// Size and anchor of the mobile-ads banner: standard banners first, then smart (full-width)
/// ones, each at top centre, top right, top left, bottom centre, bottom right, bottom left.
enum class BannerSizeAndPosition : std::int32_t {
    BannerTopCenter = 0,
    BannerTopRight = 1,
    BannerTopLeft = 2,
    BannerBottomCenter = 3,
    BannerBottomRight = 4,
    BannerBottomLeft = 5,
    SmartBannerTopCenter = 6,
    SmartBannerTopRight = 7,
    SmartBannerTopLeft = 8,
    SmartBannerBottomCenter = 9,
    SmartBannerBottomRight = 10,
    SmartBannerBottomLeft = 11,
};
