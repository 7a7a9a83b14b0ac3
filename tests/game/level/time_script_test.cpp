/*
 * Checks the countdown of TimeScript, its clock format and the figures it writes to the result and
 * pause panels. The fixture's start stores the level, wires player, timer and texts, and runs one
 * frame so that the time limit is loaded. The tests then change the player's fields or the time
 * scale, let frames pass and read the texts.
 */
#include "game/level/time_script.h"

#include <gtest/gtest.h>

#include "game/menu/main_menue.h"
#include "game/player/fps_player.h"
#include "game/game_world.h"

using engine::Prefs;

// Halves go to the even second: 28.5 shows 0:28 but 29.5 shows 0:30. A rounded 60 carries into the
// minutes, so 59.5 shows 1:00. Just below zero the form is -1:00, which is why the countdown has
// to stop at exactly 0.
TEST(TimeScriptClock, ShowsWholeMinutesAndSecondsRoundedHalfToEven) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {{125.4f, "2:05"}, {59.5f, "1:00"}, {28.5f, "0:28"}, {0, "0:00"},   {60, "1:00"},
                          {40, "0:40"},     {29.5f, "0:30"}, {119.6f, "2:00"}, {-0.01f, "-1:00"}};
    for (const Case& c : cases) EXPECT_EQ(TimeScript::clockForm(c.seconds), c.shown) << c.seconds;
}

namespace {

// The "ScriptManager" timer with a player on "FPS Player" that needs no companions.
class TimeScriptTest : public ::testing::Test {
protected:
    void start(int level) {
        Prefs::setInt("SelectLevel", level);
        MainMenue::LevelNo = level;
        engine::Entity& playerObject = world.rt.createEntity("FPS Player");
        player = &playerObject.addComponentWith<FPSPlayer>([](FPSPlayer& p) {
            // TotalEnemies holds the kills still to make, so the killed figure is 2 minus that
            // entry: with 1 left it shows 1.
            p.currentEnemies.assign(17, 2);
            p.TotalEnemies.assign(17, 0);
            p.removePrefabRoot = false;
        });
        engine::Entity& manager = world.rt.createEntity("ScriptManager");
        timer = &manager.addComponent<TimeScript>();
        timer->timer = &text("timer");
        // Slot 0 belongs to the game-over panel, 1 to mission complete and 2 to pause. They freeze
        // at different moments, so the order matters.
        for (size_t i = 0; i < 3; ++i) {
            timer->ShowTime[i] = &text("time");
            timer->Killed[i] = &text("killed");
            timer->CoinsText[i] = &text("coins");
        }
        panel = &world.rt.createEntity("Game Over");
        panel->setActive(false);
        player->GameOverPanelInstace = panel;
        world.frames(1);
    }
    engine::Text& text(const char* name) { return world.rt.createEntity(name).addComponent<engine::Text>(); }

    gametest::GameWorld world;
    FPSPlayer* player = nullptr;
    TimeScript* timer = nullptr;
    engine::Entity* panel = nullptr;
};

}  // namespace

TEST_F(TimeScriptTest, StartsFromTheLevelsTimeLimit) {
    const std::pair<int, const char*> cases[] = {{0, "1:00"}, {16, "0:40"}, {3, "4:00"}};
    for (auto [level, shown] : cases) {
        gametest::GameWorld fresh;
        Prefs::setInt("SelectLevel", level);
        auto& t = fresh.rt.createEntity("ScriptManager").addComponent<TimeScript>();
        // A step of zero length starts the component without using up time, so totalTime still
        // equals the full limit.
        fresh.rt.step(0);
        EXPECT_EQ(TimeScript::clockForm(t.totalTime), shown) << level;
        EXPECT_EQ(t.initailtime, t.totalTime);
    }
}

TEST_F(TimeScriptTest, StandsStillWhileTheGameIsPausedButKeepsTheFiguresCurrent) {
    start(0);
    world.seconds(10);
    // The panels show time used, not time left: 60 minus 50 seconds gives 0:10.
    EXPECT_EQ(timer->ShowTime[2]->text, "0:10");
    world.rt.setTimeScale(0);
    const float left = timer->totalTime;
    player->PlayerCoins = 70;
    player->TotalEnemies[0] = 1;
    world.seconds(5);
    EXPECT_EQ(timer->totalTime, left);
    EXPECT_EQ(timer->CoinsText[0]->text, "70");
    EXPECT_EQ(timer->Killed[1]->text, "1");
}

TEST_F(TimeScriptTest, FreezesTheWinFiguresAfterAKillBeyondTheTargetAndTheLossFiguresAtDeath) {
    start(0);
    player->TotalEnemies[0] = 0;
    player->PlayerCoins = 20;
    world.frames(2);
    EXPECT_EQ(timer->Killed[1]->text, "2");
    // One kill too many and the death arrive together. Unfrozen, the win panel would show 3 kills
    // and both result panels 30 coins.
    player->TotalEnemies[0] = -1;
    player->PlayerCoins = 30;
    player->hitPoints = 0;
    world.frames(2);
    EXPECT_EQ(timer->Killed[1]->text, "2") << "mission-complete figures stop below 0";
    EXPECT_EQ(timer->CoinsText[1]->text, "20");
    EXPECT_EQ(timer->CoinsText[0]->text, "20") << "game-over figures keep the last living frame";
    EXPECT_EQ(timer->CoinsText[2]->text, "30") << "pause figures follow";
}

TEST_F(TimeScriptTest, RunningOutLosesTheLevelEveryFrameAndNeverGoesBelowZero) {
    start(16);
    // Half a second more than level 16's limit of 40 seconds, so a missing stop at 0 would leave a
    // negative time.
    world.seconds(40.5f);
    EXPECT_EQ(timer->totalTime, 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 0);
    EXPECT_EQ(timer->timer->text, "0:00");
    panel->setActive(false);
    world.rt.setTimeScale(1);
    world.frames(1);
    EXPECT_TRUE(panel->activeSelf()) << "the expired timer asks again every frame";
}
