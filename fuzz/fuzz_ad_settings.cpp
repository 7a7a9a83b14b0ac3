// libFuzzer harness: the ad settings file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "game/ads/ad_settings.h"

// Silences the log echo before the first input, since parse logs each bad field it meets.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);
    return 0;
}

// The parsed settings are dropped; a crash is the finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AdSettings::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
