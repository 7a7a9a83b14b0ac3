#include "game/data/selected_level.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

using engine::Prefs;

// A saved level outside 0..16 (the last level's next button writes 17) is put back in the store,
// once, so every reader of the gameplay scene sees the same index.
TEST(SelectedLevel, MendsAStoredIndexOutsideTheLevelsToTheNearestLevel) {
    struct Case {
        bool stored;
        int value;
        int expected;
        bool logged;
    };
    const Case cases[] = {{false, 0, 0, false}, {true, 16, 16, false}, {true, 17, 16, true},
                          {true, 250, 16, true}, {true, -3, 0, true},   {true, 7, 7, false}};
    for (const Case& c : cases) {
        Prefs::resetMemoryStore();
        if (c.stored) Prefs::setInt("SelectLevel", c.value);
        engine::LogCapture log;
        EXPECT_EQ(SelectedLevel::mendStored(), c.expected) << c.value;
        EXPECT_EQ(Prefs::getInt("SelectLevel", -99), c.stored || c.logged ? c.expected : -99) << c.value;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), c.logged ? 1 : 0) << c.value;
        EXPECT_EQ(SelectedLevel::mendStored(), c.expected);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), c.logged ? 1 : 0) << "logged once";
    }
}
