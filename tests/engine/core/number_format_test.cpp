/*
 * Checks the text NumberFormat makes from numbers, in three forms: whole integers, a general float
 * form with seven significant digits, and fixed patterns such as "0.00". The general form is held
 * against a hand-written table and then against printf over a wide sweep of magnitudes. The
 * pattern tests cover rounding, padding and the sign of zero, then build a clock reading from two
 * formatted parts. An unknown pattern has to log an error and still give usable text through the
 * general form.
 */
#include "engine/core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/math/mathf.h"

namespace engine {
namespace {

TEST(NumberFormatInteger, Decimal) {
    EXPECT_EQ(NumberFormat::integer(-12), "-12");
    EXPECT_EQ(NumberFormat::integer(0), "0");
    // The lowest int has no positive counterpart, so a conversion that negates first and then
    // writes digits would overflow.
    EXPECT_EQ(NumberFormat::integer(std::numeric_limits<int>::min()), "-2147483648");
}

TEST(NumberFormatGeneral, SevenSignificantDigitsTrimmed) {
    struct Case {
        float v;
        const char* text;
    };
    // Plain notation holds for up to seven digits before the point, so 9999999 stays plain and 1e7
    // becomes 1E+07. At the small end 0.0001 is plain and 0.00001 takes an exponent. Trailing
    // zeros go, and negative zero loses its sign.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {123.456f, "123.456"},
        {1e-05f, "1E-05"},
        {12345678.f, "1.234568E+07"},
        {-0.5f, "-0.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1234567.f, "1234567"},
        {9999999.f, "9999999"},
        {1e7f, "1E+07"},
        {0.0001f, "0.0001"},
        {1.5e-5f, "1.5E-05"},
        {3.4028235e38f, "3.402823E+38"},
        {1.0f / 3.0f, "0.3333333"},
        {2.5f, "2.5"},
        {100.0f, "100"},
        {-17.25f, "-17.25"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {Mathf::kInfinity, "Infinity"},
        {-Mathf::kInfinity, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::general(c.v), c.text) << c.text;
}

TEST(NumberFormatGeneral, AgreesWithPrintfUpperG) {
    // %.7G is the reference for the general form; only its decimal point depends on the C locale,
    // which tests leave at "C".
    for (float magnitude = 1e-9f; magnitude < 1e12f; magnitude *= 3.17f)
        for (float v : {magnitude, -magnitude}) {
            // The longest results, such as -1.234568E-09, take 13 characters, so 32 leaves ample
            // room. The sweep leaves out zero and the non-finite values, where printf would write
            // -0, NAN or INF and the table above expects other text.
            char expected[32];
            std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(v));
            EXPECT_EQ(NumberFormat::general(v), expected);
        }
}

TEST(NumberFormatPattern, RoundsHalfAwayFromZero) {
    struct Case {
        float v;
        const char* pattern;
        const char* text;
    };
    // Halves go away from zero, so 2.5 gives 3 and not the even 2. The floats nearest 0.45 and
    // 0.005 lie just below those decimals, yet must round up as written, so rounding the exact
    // binary value is not enough. A result that rounds to zero drops its minus sign. "00" is a
    // least width: it pads 5 and -3 to 05 and -03 but never cuts 125. Large values stay in plain
    // digits, where the general form would use an exponent.
    const Case cases[] = {
        {2.5f, "0", "3"},
        {-2.5f, "0", "-3"},
        {0.4f, "0", "0"},
        {-0.4f, "0", "0"},
        {3.5f, "0", "4"},
        {125.4f, "0", "125"},
        {0.0f, "0", "0"},
        {1e10f, "0", "10000000000"},
        {5, "00", "05"},
        {65, "00", "65"},
        {125, "00", "125"},
        {59.5f, "00", "60"},
        {59.4f, "00", "59"},
        {0.2f, "00", "00"},
        {-3, "00", "-03"},
        {9.5f, "00", "10"},
        {1.25f, "0.0", "1.3"},
        {-1.25f, "0.0", "-1.3"},
        {0.45f, "0.0", "0.5"},
        {12, "0.0", "12.0"},
        {0.04f, "0.0", "0.0"},
        {99.96f, "0.0", "100.0"},
        {0.005f, "0.00", "0.01"},
        {3.14159f, "0.00", "3.14"},
        {-0.001f, "0.00", "0.00"},
        {1234.5f, "0.00", "1234.50"},
        {0.000001f, "0.00", "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::format(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
}

TEST(NumberFormatPattern, ClockReadsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0:00"},    {5, "0:05"},     {65, "1:05"},
                          {600, "10:00"}, {3599, "59:59"}, {125.2f, "2:05"}};
    for (const Case& c : cases) {
        // Minutes are floored before formatting because the pattern rounds: 3599 s is 59.98
        // minutes, which "0" alone would show as 60. For 125.2 s this leaves 2 minutes and 5.2
        // seconds, read as 2:05.
        float minutes = std::floor(c.seconds / 60.0f);
        float seconds = c.seconds - minutes * 60.0f;
        EXPECT_EQ(NumberFormat::format(minutes, "0") + ":" + NumberFormat::format(seconds, "00"), c.text);
    }
}

TEST(NumberFormatPattern, UnknownPatternLogsAndFallsBackToGeneral) {
    LogCapture log;
    // The error is expected, so it is kept out of the test output. The setting belongs to Log and
    // not to this test, so it is turned back on straight after the call.
    Log::setEcho(false);
    EXPECT_EQ(NumberFormat::format(1.5f, "#,##0"), "1.5");
    Log::setEcho(true);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "#,##0"));
    // NaN with a known pattern gives its word and is no error, so the count below stays at 1.
    EXPECT_EQ(NumberFormat::format(std::numeric_limits<float>::quiet_NaN(), "00"), "NaN");
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
