// libFuzzer harness: the map file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/map/map_data_loader.h"

// Nothing here catches exceptions, so one that escapes parse ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MapDataLoader::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
