// The end panels say why a level was lost and what it paid.
#include "game/level/end_panel_words.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/level/time_script.h"
#include "tests/game/gameplay_world.h"

namespace {

// Time and hit points may both have run out, and then the time wins: {0, 0} gives "Time is up".
// With time left, hit points of 0 or less mean death, and what remains is the forbidden shot.
TEST(EndPanelWords, ALossSaysWhyTheTimeFirstThenDeathThenTheForbiddenShot) {
    struct Case {
        float timeLeft, hitPoints;
        const char* reason;
    };
    for (const Case c : {Case{0, 100, "Time is up"}, Case{0, 0, "Time is up"}, Case{-0.5f, 40, "Time is up"},
                         Case{12, 0, "You were killed"}, Case{12, -30, "You were killed"},
                         Case{12, 100, "That animal was not to be hunted"}})
        EXPECT_EQ(EndPanelWords::lossReason(c.timeLeft, c.hitPoints), c.reason) << c.timeLeft << " " << c.hitPoints;
}

// Three kills pay 3 x 10 = 30, and a first completion adds 300, making 330; without it the line
// leaves the 300 out.
TEST(EndPanelWords, ThePayIsTheKillsAtTenAndTheFirstCompletion) {
    EXPECT_EQ(EndPanelWords::paidLine(0, false), "+0 (0 \u00d7 10)");
    EXPECT_EQ(EndPanelWords::paidLine(3, false), "+30 (3 \u00d7 10)");
    EXPECT_EQ(EndPanelWords::paidLine(3, true), "+330 (3 \u00d7 10 + 300)");
}

// The level's own panel, its time run out: the reason and the pay are on it.
TEST(EndPanelWords, TheLostPanelOfALevelSaysTheTimeIsUp) {
    gametest::GameplayWorld world;
    ASSERT_TRUE(world.load(0));
    world.frames(1);
    ASSERT_TRUE(world.confirmBriefing());
    world.frames(2);
    // Less than one frame of 1/60 s (about 0.0167), so the time can run out within the few frames
    // that follow. It is set after the briefing is confirmed, since that starts the countdown.
    world.rt.findObjectOfType<TimeScript>()->totalTime = 0.01f;
    world.frames(3);
    engine::Transform* lost = world.rt.find("Panels Canvas")->transform().find("Game Over Panel");
    ASSERT_TRUE(lost);
    ASSERT_TRUE(lost->entity().activeSelf());
    EXPECT_EQ(lost->find("Game Over Reason")->entity().getComponent<engine::Text>()->text, "Time is up");
    EXPECT_EQ(lost->find("Game Over Pay")->entity().getComponent<engine::Text>()->text, "+0 (0 \u00d7 10)");
}

}  // namespace
