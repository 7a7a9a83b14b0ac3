// The run's state as JSON, written from whatever the store holds.
#include "game/bot/run_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"

namespace {

// A store damaged on disk can hand back keys and text that are not UTF-8 (it checks only that
// its file is whole): the state is still written, with U+FFFD in place of the bad bytes.
TEST(RunStateJson, TextThatIsNotUtf8IsWrittenReplacedWithALoggedLine) {
    const std::string badKey = "Coins\xff\xfe";
    const std::string badValue = "M19\xc3";
    for (const bool indented : {false, true}) {
        engine::Runtime rt;
        auto store = engine::PreferenceStore::inMemory();
        store->setInt("PlayerCoins", 200);
        store->setInt(badKey, 7);
        store->setString("CurrentWeapon", badValue);
        engine::LogCapture log;
        std::string text;
        ASSERT_NO_THROW(text = RunState::json(rt, *store, 10, indented)) << indented;
        const auto state = nlohmann::json::parse(text);
        const std::string replacement = "\xef\xbf\xbd";
        EXPECT_EQ(state["prefs"]["PlayerCoins"], 200);
        EXPECT_EQ(state["prefs"]["Coins" + replacement + replacement], 7);
        EXPECT_EQ(state["prefs"]["CurrentWeapon"], "M19" + replacement);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << "one line says so";
    }
}

// A store of good text is written as it always was (its hash stays), and nothing is logged.
TEST(RunStateJson, GoodTextIsWrittenAsItIsWithoutALine) {
    engine::Runtime rt;
    auto store = engine::PreferenceStore::inMemory();
    store->setString("CurrentWeapon", "M1911 \xc3\xa9");
    engine::LogCapture log;
    const std::string text = RunState::json(rt, *store, 3, false);
    EXPECT_EQ(nlohmann::json::parse(text).dump(), text);
    EXPECT_NE(text.find("M1911 \xc3\xa9"), std::string::npos);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace
