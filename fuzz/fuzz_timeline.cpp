// libFuzzer harness: a replay's input timeline.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/bot/input_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (auto timeline = InputTimeline::parse(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        // What a replay does with a timeline it accepted.
        static_cast<void>(timeline->length());
        static_cast<void>(timeline->toJson());
    }
    return 0;
}
