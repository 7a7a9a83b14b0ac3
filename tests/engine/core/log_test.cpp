/*
 * Logs one line exactly at the byte limit and one far over it, then reads both back through the
 * capture.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, ALineIsKeptWholeUpToItsLimitAndCutPastItWithItsLength) {
    const std::string atLimit(Log::kMaxLineBytes, 'a');
    // 10 << 20 is 10485760, the byte count the cut line must report.
    const std::string huge(10 << 20, 'b');
    LogCapture log;
    Log::setEcho(false);
    Log::error(atLimit);
    Log::error(huge);
    Log::setEcho(true);
    ASSERT_EQ(log.records().size(), 2u);
    EXPECT_EQ(log.records()[0].text, atLimit);
    EXPECT_EQ(log.records()[1].text, std::string(Log::kMaxLineBytes, 'b') + " ... (10485760 bytes)");
}

}  // namespace
