#pragma once
#include <cstdint>

namespace engine {

/// What a banner or an interstitial knows of its loads: the latest request's serial, whether
/// it filled, and whether the ad was destroyed (then no answer is heard).
struct AdLoadState {
    std::uint64_t serial = 0;
    bool loaded = false;
    bool destroyed = false;
};

}  // namespace engine
