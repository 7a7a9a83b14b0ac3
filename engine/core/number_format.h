#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Text of numbers for the HUD, menus and logs. Output never depends on the C locale.
struct NumberFormat {
    /// Decimal text of v, e.g. "-12".
    static std::string integer(int v);
    /// The general form of v: up to 7 significant digits with no trailing zeros or '.', switching
    /// to exponent form ("1E-05", "1.234568E+07") below 1e-5 and from 1e7 up. -0 gives "0"; NaN
    /// and infinities give "NaN", "Infinity" and "-Infinity".
    static std::string general(float v);
    /// v in a custom pattern: "0" (whole number), "00" (at least two digits, for clocks),
    /// "0.0" or "0.00" (fixed decimals). The value is first taken to the 7 significant digits of
    /// its general form, then rounded half away from zero: "0" gives 2.5 -> "3", -2.5 -> "-3".
    /// A result that rounds to zero has no minus sign. An unknown pattern logs an error and gives
    /// general(v); so do NaN and infinities.
    static std::string format(float v, std::string_view pattern);
};

}  // namespace engine
