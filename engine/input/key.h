#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Keyboard keys by position on a US layout. Escape is also the device's back key: the window
/// reports a phone's back button as Escape.
// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape, Space, Return, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

/// The key's name in lower case as data files write it ("a", "escape", "left shift").
std::string_view keyName(Key key);
/// The key of that name (as keyName gives it), or empty.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
