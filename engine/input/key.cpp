/*
 * Converts between key codes and lower-case names through a single table indexed by the enum
 * value, so the table's order must match the enum's entry for entry.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {

namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "escape", "space", "return", "tab", "backspace",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
// clang-format on

}  // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // Key::Count, or a number cast from outside the enum, gives an empty view instead of reading
    // past the table.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// The match is exact and case-sensitive: "Left Shift" finds nothing.
std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace engine
