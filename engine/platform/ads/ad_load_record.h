#pragma once
#include <optional>
#include <string>

#include "engine/platform/ads/ad_request.h"
#include "engine/platform/ads/ad_simulation_settings.h"

namespace engine {

/// One load request an ad stand-in received, in the order received: which stock, the unit
/// (or, for the splash network, the ad type's name) and the mobile-ads request, if any.
struct AdLoadRecord {
    AdInventory inventory;
    std::string unit;
    std::optional<AdRequest> request;
};

}  // namespace engine
