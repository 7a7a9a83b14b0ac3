/*
 * Reads link settings from JSON text and from a path and compares them with a default-constructed
 * MenuLinks, so the checks hold whatever the default addresses are.
 */
#include "game/scenes/menu_links.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using engine::LogLevel;

TEST(MenuLinks, ReadsWebAndStoreAddressesAndKeepsTheDefaultForAnythingElse) {
    engine::LogCapture log;
    const MenuLinks defaults;
    // One field is accepted; a file address and a number are each refused with an error, and an
    // unknown name earns only a warning.
    const MenuLinks l = MenuLinks::parse(R"({"storePage": "itms-apps://apps.example/id1",
        "developerPage": "file:///etc/passwd", "advertisement": 42, "colour": "red"})",
                                         "links.json");
    EXPECT_EQ(l.storePage, "itms-apps://apps.example/id1");
    EXPECT_EQ(l.developerPage, defaults.developerPage);
    EXPECT_EQ(l.advertisement, defaults.advertisement);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "links.json: field 'developerPage'"));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "links.json: field 'advertisement'"));
    EXPECT_TRUE(log.containsFragment(LogLevel::Warning, "field 'colour': unknown"));
}

TEST(MenuLinks, AMissingFileOrBadJsonGivesTheDefaultsWithAnError) {
    const MenuLinks defaults;
    // The plus turns both lambdas into plain function pointers, giving the list one element type.
    for (auto read : {+[] { return MenuLinks::load("/nonexistent/links.json"); },
                      +[] { return MenuLinks::parse("{not json", "bad.json"); }}) {
        engine::LogCapture log;
        const MenuLinks l = read();
        EXPECT_EQ(l.storePage, defaults.storePage);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
}

}  // namespace
