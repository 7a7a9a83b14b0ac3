#include "game/scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/character_damage.h"
#include "game/level/time_script.h"
#include "game/player/fps_player.h"
#include "game/game_world.h"

using engine::Prefs;

namespace {

// The real gameplay scene at build index 1, behind a stand-in menu scene.
class GameplaySceneTest : public ::testing::Test {
protected:
    void load(int level) {
        Prefs::setInt("SelectLevel", level);
        world.rt.addScene({"Main Menue", nullptr, [](engine::Runtime&, std::any&) {}});
        world.rt.addScene(GameplayScene::builder({}));
        ASSERT_TRUE(world.rt.loadSceneNow(1));
        world.frames(2);
        player = world.rt.find("FPS Player")->getComponent<FPSPlayer>();
        timer = world.rt.findWithTag("ScriptManager")->getComponent<TimeScript>();
    }
    engine::Entity* inPanel(const std::string& panel, const std::string& name) {
        engine::Transform* t = world.rt.find("Panels Canvas")->transform().find(panel + "/" + name);
        return t ? &t->entity() : nullptr;
    }
    void press(const std::string& panel, const std::string& button) {
        engine::Entity* b = inPanel(panel, button + " Button");
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->getComponent<engine::Button>()->press()) << button;
    }
    std::string hud(const std::string& tag) { return world.rt.findWithTag(tag)->getComponent<engine::Text>()->text; }
    bool shown(const std::string& panel) { return world.rt.find("Panels Canvas")->transform().find(panel)->entity().activeSelf(); }

    gametest::GameWorld world;
    FPSPlayer* player = nullptr;
    TimeScript* timer = nullptr;
};

}  // namespace

TEST_F(GameplaySceneTest, LevelZeroIsWonByOneKillThroughItsHitPoints) {
    load(0);
    EXPECT_TRUE(shown("Mission Briefing"));
    EXPECT_EQ(inPanel("Mission Briefing", "Mission Text")->getComponent<engine::Text>()->text,
              "Search and hunt only 1 Deer!");
    EXPECT_EQ(world.rt.time().timeScale, 0);
    EXPECT_EQ(hud("TotalEnemies"), "1");
    world.seconds(3);
    EXPECT_EQ(timer->timer->text, "1:00") << "paused behind the briefing";

    press("Mission Briefing", "Play");
    EXPECT_FALSE(shown("Mission Briefing"));
    world.frames(1);
    EXPECT_EQ(timer->timer->text, "1:00");
    world.seconds(1.1f);
    EXPECT_EQ(timer->timer->text, "0:59");

    engine::Entity* stag = world.rt.find("STAG 1");
    ASSERT_NE(stag, nullptr);
    stag->getComponent<CharacterDamage>()->ApplyDamage(100, engine::Vector3::forward(), engine::Vector3::zero(),
                                                       nullptr, true, false, nullptr, 0);
    EXPECT_EQ(player->PlayerCoins, 10);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 10);
    EXPECT_EQ(hud("TotalEnemies"), "0");
    world.seconds(2.9f);
    EXPECT_FALSE(shown("Mission Complete Panel"));
    world.seconds(0.2f);
    EXPECT_TRUE(shown("Mission Complete Panel"));
    EXPECT_EQ(player->PlayerCoins, 310);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 310);
    EXPECT_EQ(Prefs::getInt("LevelCompletes"), 1);
    EXPECT_EQ(world.rt.time().timeScale, 0);
    EXPECT_NE(inPanel("Mission Complete Panel", "Next Button"), nullptr);
}

TEST_F(GameplaySceneTest, LevelZeroLeftAloneIsLostOnTime) {
    load(0);
    press("Mission Briefing", "Play");
    world.seconds(59);
    EXPECT_FALSE(shown("Game Over Panel"));
    world.seconds(1.5f);
    EXPECT_TRUE(shown("Game Over Panel"));
    EXPECT_EQ(timer->timer->text, "0:00");
    EXPECT_EQ(world.rt.time().timeScale, 0);
    EXPECT_EQ(timer->ShowTime[0]->text, "1:00");
}

TEST_F(GameplaySceneTest, ALevelPastTheLastIsMendedBeforeAnythingWakes) {
    engine::LogCapture log;
    load(17);
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 16);
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Warning, "SelectLevel 17"));
    EXPECT_EQ(player->TotalEnemies[16], 1);
    EXPECT_EQ(TimeScript::clockForm(timer->totalTime), "0:40");
    EXPECT_EQ(inPanel("Mission Complete Panel", "Next Button"), nullptr) << "no level after the last";
}
