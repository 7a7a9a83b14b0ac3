// libFuzzer harness: a level file. The first byte picks the level the file is read as, so the
// seed of every shipped level gets past its "level" field.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/level_catalogue.h"
#include "game/scenes/level_data_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    LevelDataLoader::parse(text, "fuzz.json", data[0] % kLevelCount);
    return 0;
}
