/*
 * Tests the Platform object that stands between the game and the device: opening addresses,
 * quitting, pausing, buzzing, the screen lock and tilt. Each test makes its own Platform, so no
 * handler, wish or record carries over from one test to the next. Calls go in through the public
 * methods and come out in two places the tests compare: the platform's own records, and callbacks
 * plugged in as an opener, a handler or a set of device services. LogCapture shows whether a
 * refusal or failure was reported.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "test_names.h"

using namespace engine;

namespace {

// One address and whether it may be opened; the same flag also decides the expected record and the
// expected number of logged errors.
struct UrlCase {
    const char* address;
    bool opens;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.address));
}

// Carries no state of its own; it only lets the test body run once for each UrlCase.
class OpenUrlTest : public ::testing::TestWithParam<UrlCase> {};

}  // namespace

TEST_P(OpenUrlTest, OnlyWebAndStoreAddressesOpen) {
    Platform platform;
    LogCapture log;
    const UrlCase& c = GetParam();
    // The check alone agrees with what opening does, and neither logs nor records.
    EXPECT_EQ(Platform::acceptsAddress(c.address), c.opens);
    // Checked before openUrl() runs, since that call may record or log and would hide a side
    // effect of the check.
    EXPECT_TRUE(platform.openedUrls().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // No opener is set here, and an accepted address still returns true and is recorded.
    EXPECT_EQ(platform.openUrl(c.address), c.opens);
    EXPECT_EQ(platform.openedUrls().size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.count(LogLevel::Error), c.opens ? 0 : 1);
}

// The accepted rows include an upper-case scheme, so the comparison ignores case. The refused rows
// cover other schemes, a scheme with nothing after it, the empty string, and a space or line break
// anywhere, even in front of an otherwise good address.
INSTANTIATE_TEST_SUITE_P(Schemes, OpenUrlTest,
                         ::testing::Values(UrlCase{"https://example.com/games", true},
                                           UrlCase{"http://example.com", true},
                                           UrlCase{"HTTPS://EXAMPLE.COM", true},
                                           UrlCase{"market://details?id=com.example.game", true},
                                           UrlCase{"itms-apps://itunes.example.com/app/id1", true},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"intent://scan/#Intent;scheme=zxing;end", false},
                                           UrlCase{"ftp://example.com", false}, UrlCase{"https://", false},
                                           UrlCase{"https://example.com/a b", false},
                                           UrlCase{"https://example.com/\nforged log line", false},
                                           UrlCase{" https://example.com", false}, UrlCase{"", false}),
                         testnames::PrintedName());

TEST(PlatformTest, AnOpenerLaunchesAcceptedAddressesAndItsFailureIsReported) {
    Platform platform;
    std::vector<std::string> launched;
    bool works = true;
    // Captures by reference, so changing works later changes what the opener already installed
    // returns.
    platform.setOpener([&](const std::string& a) {
        launched.push_back(a);
        return works;
    });
    EXPECT_TRUE(platform.openUrl("https://example.com"));
    EXPECT_FALSE(platform.openUrl("file:///x"));
    works = false;
    // Capturing starts after the refused file address, whose own error would otherwise be mixed
    // with that of the failing opener.
    LogCapture log;
    EXPECT_FALSE(platform.openUrl("market://details?id=x"));
    // The refused address never reached the opener; the market address did, although launching it
    // failed.
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com", "market://details?id=x"}));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "could not open"));
}

TEST(PlatformTest, QuitRunsTheBeforeQuitHandlersOnceInOrder) {
    Platform platform;
    std::vector<std::string> ran;
    platform.addBeforeQuitHandler([&] { ran.push_back("flush prefs"); });
    platform.addBeforeQuitHandler([&] {
        ran.push_back("again?");
        // Called from inside the first quit(), so the request must already count as made by then,
        // or the handlers would run again without end.
        platform.quit();  // a handler asking to quit again changes nothing
    });
    EXPECT_FALSE(platform.quitRequested());
    platform.quit();
    platform.quit();
    EXPECT_TRUE(platform.quitRequested());
    EXPECT_EQ(ran, (std::vector<std::string>{"flush prefs", "again?"}));
}

TEST(PlatformTest, PauseHandlersHearChangesOnlyAndCanBeRemoved) {
    Platform platform;
    std::vector<bool> heard;
    int id = platform.addPauseHandler([&](bool paused) { heard.push_back(paused); });
    // A platform starts unpaused, so this first call is a change and is heard; the repeat below is
    // not.
    platform.setPaused(true);
    platform.setPaused(true);
    platform.setPaused(false);
    platform.removePauseHandler(id);
    // A real change from false to true, which makes the removal the sole reason it goes unheard.
    platform.setPaused(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

namespace {

// Every call the device's services receive, as one line each.
struct DeviceRecorder {
    std::vector<std::string> calls;

    // The callbacks are matched by position: buzz, screen lock, tilt, permission. The second and
    // third both take a bool, so swapping them would still compile. They capture this, so the
    // recorder must outlive any call the platform makes through them.
    DeviceServices services() {
        return {[this](int ms) { calls.push_back("vibrate " + std::to_string(ms)); },
                [this](bool on) { calls.push_back(on ? "keep screen on" : "let screen sleep"); },
                [this](bool on) { calls.push_back(on ? "tilt on" : "tilt off"); },
                [this] { calls.push_back("ask tilt permission"); }};
    }
};

}  // namespace

TEST(PlatformTest, BuzzesAreClampedRecordedAndHandedToTheDevice) {
    Platform platform;
    DeviceRecorder device;
    platform.vibrate(30);
    platform.setDeviceServices(device.services());
    // 40 passes unchanged, 0 and -5 are dropped entirely, and 5000 is cut to 1000.
    for (int ms : {40, 0, -5, 5000}) platform.vibrate(ms);
    // Before the device was plugged in the buzz is still recorded; nothing asks for no buzz.
    EXPECT_EQ(platform.vibrations(), (std::vector<int>{30, 40, 1000}));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"vibrate 40", "vibrate 1000"}));
}

TEST(PlatformTest, TheScreenLockAndTheTiltAreToldOnChangesOnly) {
    Platform platform;
    DeviceRecorder device;
    platform.setDeviceServices(device.services());
    // Off is the starting state, so this tells the device nothing.
    platform.setScreenKeptOn(false);
    platform.setScreenKeptOn(true);
    platform.setScreenKeptOn(true);
    platform.setTiltLook(true);
    // A question is passed on as it comes and does not disturb the tilt state: the repeated wish
    // after it still stays silent.
    platform.askTiltPermission();
    platform.setTiltLook(true);
    platform.setScreenKeptOn(false);
    platform.setTiltLook(false);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"keep screen on", "tilt on", "ask tilt permission",
                                                      "let screen sleep", "tilt off"}));
    EXPECT_FALSE(platform.screenKeptOn());
    EXPECT_FALSE(platform.tiltLook());
}

TEST(PlatformTest, ADevicePluggedInLateIsHandedWhatWasWishedBefore) {
    Platform platform;
    platform.vibrate(20);
    platform.setScreenKeptOn(true);
    platform.setTiltLook(true);
    platform.askTiltPermission();
    DeviceRecorder device;
    // Plugging in the services is what hands over the standing wishes, screen lock first and then
    // tilt.
    platform.setDeviceServices(device.services());
    // A past buzz or question is over; a standing wish is not.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"keep screen on", "tilt on"}));
    EXPECT_EQ(platform.vibrations(), (std::vector<int>{20}));
}
