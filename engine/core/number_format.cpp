/*
 * Turns numbers into text, either in general form or by one of a few fixed patterns. A patterned
 * value is first cut to its significant decimal digits, then rounded, padded and given its point
 * as a string, so no binary arithmetic disturbs the rounding. Non-finite values and unknown
 * patterns leave that path early and use the general form.
 */
#include "engine/core/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kSignificantDigits = 7;

struct Pattern {
    std::string_view text;
    int minIntegerDigits;
    int decimals;
};

constexpr std::array<Pattern, 4> kPatterns{{{"0", 1, 0}, {"00", 2, 0}, {"0.0", 1, 1}, {"0.00", 1, 2}}};

// The 7 significant digits of |v| and the power of ten of the first one: |v| ~ d.dddddd * 10^exponent.
struct Digits {
    std::string digits;
    int exponent;
};

Digits significantDigits(float v) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                             kSignificantDigits - 1)
                   .ptr;
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    return {digits, std::atoi(std::string(text.substr(e + 1)).c_str())};
}

// Adds one to the last digit and carries leftwards: "99" becomes "100", and an empty string
// becomes "1".
void incrementDecimal(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |v| * 10^decimals rounded half away from zero, as decimal digits without leading zeros.
std::string scaledWhole(float v, int decimals) {
    Digits d = significantDigits(v);
    // Counts zeros to append or, when negative, digits to drop: 9.96 with one decimal gives -5,
    // keeps "99" and rounds up to "100".
    int shift = d.exponent - (kSignificantDigits - 1) + decimals;
    if (shift >= 0) return d.digits + std::string(static_cast<std::size_t>(shift), '0');
    int keep = kSignificantDigits + shift;
    // Below a tenth of the last place nothing can round up; at keep 0 the first digit still
    // decides, so 0.5 gives "1".
    if (keep < 0) return "";
    std::string whole = d.digits.substr(0, static_cast<std::size_t>(keep));
    if (d.digits[static_cast<std::size_t>(keep)] >= '5') incrementDecimal(whole);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    return whole;
}

std::string fixed(float v, const Pattern& p) {
    std::string whole = scaledWhole(v, p.decimals);
    // An empty whole means the value rounded to zero, so -0.4 under "0" prints without a sign.
    bool negative = v < 0 && !whole.empty();
    auto width = static_cast<std::size_t>(p.minIntegerDigits + p.decimals);
    // Padding guarantees a digit before the point: "5" with two decimals becomes "005", then
    // "0.05".
    if (whole.size() < width) whole.insert(0, width - whole.size(), '0');
    if (p.decimals > 0) whole.insert(whole.size() - static_cast<std::size_t>(p.decimals), 1, '.');
    return negative ? "-" + whole : whole;
}

std::string nonFinite(float v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string NumberFormat::integer(int v) {
    return std::to_string(v);
}

std::string NumberFormat::general(float v) {
    if (!std::isfinite(v)) return nonFinite(v);
    if (v == 0.0f) return "0";
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, kSignificantDigits).ptr;
    std::string text(buf, end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::string NumberFormat::format(float v, std::string_view pattern) {
    auto p = std::find_if(kPatterns.begin(), kPatterns.end(),
                          [&](const Pattern& candidate) { return candidate.text == pattern; });
    if (p == kPatterns.end()) {
        Log::error("NumberFormat: unknown pattern \"" + std::string(pattern) + "\"");
        return general(v);
    }
    // Must come before fixed(), whose digit extraction relies on an exponent that NaN and
    // infinities lack.
    if (!std::isfinite(v)) return general(v);
    return fixed(v, *p);
}

}  // namespace engine
