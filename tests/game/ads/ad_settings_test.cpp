/*
 * Feeds settings text to the ad settings parser and checks both the values that come out and the
 * messages that are logged. A bad field costs only itself: it is reported with the file name and
 * its full path, its default stays, and the fields beside it are still read. A log capture is
 * opened before each parse or load whose messages matter, so that it sees them. The last tests
 * cover loading from disk and the mode that turns all ads off.
 */
#include "game/ads/ad_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace {

using engine::AdInventory;
using engine::LogLevel;

TEST(AdSettings, ReadsEveryConfiguredValue) {
    engine::LogCapture log;
    const AdSettings s = AdSettings::parse(R"({
        "IsAdmobTestAds": true, "IsVantorTestAds": true, "bannerSizePos": "SmartBannerTopLeft",
        "bannerId": "b", "interstitialId": "i", "admobRewardedVideoId": "r",
        "VantorGameId": "1234567", "VantorRewardedVideoPlacementId": "coins", "placementId": "plain",
        "simulation": { "videoSupported": false, "splashSeconds": 1,
            "mobileRewarded": { "fill": false, "loadDelay": 2.5, "outcome": "skipped", "showSeconds": 7,
                                "reportTwice": true } }
    })",
                                           "ads.json");
    // Warnings count here as well, so a field name the parser does not know would fail the test.
    EXPECT_EQ(log.records().size(), 0u);
    EXPECT_TRUE(s.IsAdmobTestAds);
    EXPECT_TRUE(s.IsVantorTestAds);
    EXPECT_EQ(s.bannerSizePos, BannerSizeAndPosition::SmartBannerTopLeft);
    // Joined in a fixed order, so two ids swapped with each other would show up as a different
    // string.
    EXPECT_EQ(s.bannerId + s.interstitialId + s.admobRewardedVideoId, "bir");
    EXPECT_EQ(s.VantorGameId, "1234567");
    EXPECT_EQ(s.VantorRewardedVideoPlacementId, "coins");
    EXPECT_EQ(s.placementId, "plain");
    EXPECT_FALSE(s.simulation.videoSupported);
    EXPECT_EQ(s.simulation.splashSeconds, 1.0f);
    // Exact comparison works for the times below, since 2.5 and 7 have exact float values.
    const engine::AdFill& f = s.simulation.fill(AdInventory::MobileRewarded);
    EXPECT_FALSE(f.fill);
    EXPECT_EQ(f.loadDelaySeconds, 2.5f);
    EXPECT_EQ(f.outcome, engine::AdShowOutcome::Skipped);
    EXPECT_EQ(f.showSeconds, 7.0f);
    EXPECT_TRUE(f.reportTwice);
    EXPECT_TRUE(s.simulation.fill(AdInventory::Video).fill) << "stocks not named keep their defaults";
}

struct BadCase {
    const char* name;
    const char* json;
    // Matched as a fragment, so a case may leave out the start of the message.
    const char* complaint;  // the error names the file and the field
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadSettingsTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSettingsTest, NamesTheFileAndFieldAndKeepsTheDefault) {
    engine::LogCapture log;
    // The text is passed in directly; the path is only the name that the messages carry.
    const AdSettings s = AdSettings::parse(GetParam().json, "conf/ads.json");
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, GetParam().complaint))
        << (log.records().empty() ? "no log" : log.records().front().text);
    // Compared with a default object instead of written values, so a changed default does not
    // break these cases. A case spoils at most one of the fields compared, and the others show
    // that the damage did not spread.
    const AdSettings defaults;
    EXPECT_EQ(s.VantorGameId, defaults.VantorGameId);
    EXPECT_EQ(s.bannerId, defaults.bannerId);
    EXPECT_EQ(s.bannerSizePos, defaults.bannerSizePos);
    EXPECT_EQ(s.simulation.fill(AdInventory::MobileBanner).loadDelaySeconds,
              defaults.simulation.fill(AdInventory::MobileBanner).loadDelaySeconds);
    EXPECT_EQ(s.simulation.fill(AdInventory::Video).outcome,
              defaults.simulation.fill(AdInventory::Video).outcome);
}

// Nested fields are named by their dotted path, as in simulation.mobileBanner.loadDelay. The first
// two cases fail before any field is reached, so their complaints name the file alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    ::testing::Values(
        BadCase{"notJson", "{ \"bannerId\": ", "ad settings conf/ads.json: not valid JSON"},
        BadCase{"notAnObject", "[1, 2]", "ad settings conf/ads.json: expected an object"},
        BadCase{"wrongKind", R"({"bannerId": 5})", "conf/ads.json: field 'bannerId': expected a string"},
        BadCase{"shortGameId", R"({"VantorGameId": "12345"})",
                "field 'VantorGameId': expected a string of 7 digits"},
        BadCase{"unknownBanner", R"({"bannerSizePos": "Middle"})", "field 'bannerSizePos': expected one of"},
        BadCase{"negativeDelay", R"({"simulation": {"mobileBanner": {"loadDelay": -1}}})",
                "conf/ads.json: field 'simulation.mobileBanner.loadDelay': expected a number of seconds"},
        BadCase{"unknownOutcome", R"({"simulation": {"video": {"outcome": "maybe"}}})",
                "field 'simulation.video.outcome': expected \"finished\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdSettings, GoodFieldsBesideABadOneAreStillReadAndTyposAreWarned) {
    engine::LogCapture log;
    // Three outcomes in one text: a number where a string belongs, a good field that must survive
    // it, and a misspelt name with a small L in place of the capital I, which draws a warning
    // rather than an error.
    const AdSettings s =
        AdSettings::parse(R"({"bannerId": 1, "interstitialId": "i", "bannerld": "x"})", "ads.json");
    EXPECT_EQ(s.interstitialId, "i");
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "ad settings ads.json: field 'bannerld': unknown field, ignored"));
}

TEST(AdSettings, MissingFileIsAnErrorAndGivesTheDefaults) {
    engine::LogCapture log;
    // A file that cannot be read still yields usable settings, so a caller has to look at the log
    // to tell the difference.
    const AdSettings s = AdSettings::load("/nonexistent/ads.json");
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "/nonexistent/ads.json: cannot be read"));
    EXPECT_EQ(s.placementId, "rewardedVideo");
}

TEST(AdSettings, OffModeFillsNothingWhateverTheFileSays) {
    AdSettings s;
    // The lookup gives an empty result for a name it does not know, as the check on "on" shows, so
    // it may be dereferenced only for a known name.
    s.mode = *AdSettings::modeNamed("off");
    // The mode takes effect in the simulation returned here, which is the one to hand to the ad
    // platform; the default stocks do fill otherwise.
    for (const engine::AdFill& f : s.effectiveSimulation().fills) EXPECT_FALSE(f.fill);
    EXPECT_FALSE(AdSettings::modeNamed("on"));
}

TEST(AdSettings, TheShippedSettingsFileReadsCleanly) {
    engine::LogCapture log;
    // Built from the source directory given at compile time, so the test does not depend on where
    // it is started.
    const AdSettings s = AdSettings::load(ANTLER_SOURCE_DIR "/assets/settings/ads.json");
    // An unknown field in the shipped file is only a warning, so warnings are added to the count
    // to catch a typo there too.
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 0);
    EXPECT_EQ(s.bannerId, AdmobScript::kTestBannerId);
}

}  // namespace
