/*
 * Loads levels of the gameplay scene and checks them from the outside: which panels are active,
 * what the HUD texts say, and what lands in Prefs, the coins and the time scale. A fixture test
 * calls load() before it touches player, timer or the panel helpers, since load() is what fills
 * them. From there a test presses buttons or applies damage, advances the world by frames or
 * seconds, and reads the result. Building the levels' pieces is checked in separate worlds, and
 * the preparation's progress reports need no world at all.
 */
#include "game/scenes/gameplay_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/text.h"
#include "framework/damage/explosive_barrel.h"
#include "framework/damage/hit_zone.h"
#include "game/gameplay_world.h"
#include "game/wildlife/character_damage.h"
#include "game/level/extra_work.h"
#include "game/level/time_script.h"
#include "game/player/fps_player.h"

using engine::Prefs;

namespace {

// The real gameplay scene at build index 1, behind a stand-in menu scene.
class GameplaySceneTest : public ::testing::Test {
  protected:
    // Both pointers belong to the scene just loaded, so calling this again in one test refreshes
    // them and older copies must not be kept. A failed assertion here leaves only this helper; the
    // test that called it carries on.
    void load(int level) {
        ASSERT_TRUE(world.load(level));
        world.frames(2);
        player = world.rt.find("FPS Player")->getComponent<FPSPlayer>();
        timer = world.rt.findWithTag("ScriptManager")->getComponent<TimeScript>();
    }
    // Gives null when the panel has no such child, which tests use to prove a button was left out.
    // The canvas itself must exist. The name is the child's full name, such as "Next Button".
    engine::Entity* inPanel(const std::string& panel, const std::string& name) {
        engine::Transform* t = world.rt.find("Panels Canvas")->transform().find(panel + "/" + name);
        return t ? &t->entity() : nullptr;
    }
    // Adds " Button" to the name, so "Play" looks for "Play Button". It works the button directly,
    // without any hit test, so it says nothing about whether a finger could reach it.
    void press(const std::string& panel, const std::string& button) {
        engine::Entity* b = inPanel(panel, button + " Button");
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->getComponent<engine::Button>()->press()) << button;
    }
    std::string hud(const std::string& tag) {
        return world.rt.findWithTag(tag)->getComponent<engine::Text>()->text;
    }
    // Reads the panel's own active flag, not that of its parents. The panel must exist even while
    // hidden, as the result of the lookup is used unchecked.
    bool shown(const std::string& panel) {
        return world.rt.find("Panels Canvas")->transform().find(panel)->entity().activeSelf();
    }

    gametest::GameplayWorld world;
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
    // The time scale is 0, so three seconds of running must leave the clock at 1:00.
    world.seconds(3);
    EXPECT_EQ(timer->timer->text, "1:00") << "paused behind the briefing";

    press("Mission Briefing", "Play");
    EXPECT_FALSE(shown("Mission Briefing"));
    world.frames(1);
    EXPECT_EQ(timer->timer->text, "1:00");
    // A tenth over one second carries the clock safely past the tick: 60 - 1.1 shows as 0:59.
    world.seconds(1.1f);
    EXPECT_EQ(timer->timer->text, "0:59");

    engine::Entity* stag = world.rt.find("STAG 1");
    ASSERT_NE(stag, nullptr);
    // Damage goes straight to the hit points, so no weapon or aim is involved. The coins, the
    // stored coins and the enemy count are read with no frame in between, so they must change
    // within this call.
    stag->getComponent<CharacterDamage>()->ApplyDamage(
        100, engine::Vector3::forward(), engine::Vector3::zero(), nullptr, true, false, nullptr, 0);
    EXPECT_EQ(player->PlayerCoins, 10);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 10);
    EXPECT_EQ(hud("TotalEnemies"), "0");
    // The two waits bracket the panel's delay: still hidden after 2.9 s, shown by 3.1 s. The
    // completion adds 300 coins to the 10 for the kill, giving 310.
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
    // Brackets the one-minute limit: 59 s is still in play, 60.5 s is past it.
    world.seconds(59);
    EXPECT_FALSE(shown("Game Over Panel"));
    world.seconds(1.5f);
    EXPECT_TRUE(shown("Game Over Panel"));
    EXPECT_EQ(timer->timer->text, "0:00");
    EXPECT_EQ(world.rt.time().timeScale, 0);
    EXPECT_EQ(timer->ShowTime[0]->text, "1:00");
}

TEST_F(GameplaySceneTest, ALevelPastTheLastIsMendedBeforeAnythingWakes) {
    // Must exist before load(), because the warning is logged while the level is being loaded.
    engine::LogCapture log;
    load(17);
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 16);
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Warning, "SelectLevel 17"));
    EXPECT_EQ(player->TotalEnemies[16], 1);
    EXPECT_EQ(TimeScript::clockForm(timer->totalTime), "0:40");
    EXPECT_EQ(inPanel("Mission Complete Panel", "Next Button"), nullptr) << "no level after the last";
}

// Both end panels offer the next level only where there is one.
TEST_F(GameplaySceneTest, OnlyTheLastLevelsEndPanelsLeaveOutTheNextLevel) {
    // 15 is the last level with a successor and 16 the last of all, so the pair pins the exact
    // boundary.
    for (int level : {0, 15, 16}) {
        SCOPED_TRACE(level);
        load(level);
        for (const char* panel : {"Mission Complete Panel", "Game Over Panel"}) {
            EXPECT_EQ(inPanel(panel, "Next Button") != nullptr, level < 16) << panel;
        }
    }
}

// What the level files ask for is what the scene builds: headshot-only stags, pointed deer,
// barrels that go off, the warning image of level 5.
TEST_F(GameplaySceneTest, TheLevelsOwnPiecesAreBuiltAsTheirFilesSay) {
    struct Case {
        int level;
        const char* deer;
        float bodyMultiplier;
        bool pointer;
    };
    // Multipliers of 0 and 1 are exact as floats, so they can be compared for equality.
    const Case cases[] = {{8, "STAG 1", 0, false}, {10, "Deer 1", 1, true}, {0, "STAG 1", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Each case gets a world of its own, so nothing from the previous level can be found by
        // name in the next.
        gametest::GameplayWorld fresh;
        ASSERT_TRUE(fresh.load(c.level));
        fresh.frames(1);
        engine::Entity* deer = fresh.rt.find(c.deer);
        ASSERT_NE(deer, nullptr);
        const engine::Transform* head = deer->transform().find("Head");
        const engine::Transform* body = deer->transform().find("Body");
        ASSERT_TRUE(head && body);
        EXPECT_EQ(head->entity().layer(), 15);
        EXPECT_EQ(body->entity().layer(), 13);
        EXPECT_EQ(body->entity().getComponent<fw::HitZone>()->damageMultiplier, c.bodyMultiplier);
        const engine::Transform* arrow = deer->transform().find("Arrow");
        EXPECT_EQ(arrow != nullptr, c.pointer);
        if (arrow) {
            EXPECT_TRUE(arrow->entity().compareTag("arrow"));
        }
    }
}

TEST_F(GameplaySceneTest, ABarrelOfTheLevelGoesOffWhenShot) {
    load(0);
    engine::Entity* barrel = world.rt.find("ExplosiveBarrel");
    ASSERT_NE(barrel, nullptr);
    // The damage below is applied directly and would pass without a collider, so its presence is
    // checked separately.
    ASSERT_NE(barrel->getComponent<engine::BoxCollider>(), nullptr) << "the aim ray must be able to meet it";
    auto* blast = barrel->getComponent<fw::ExplosiveBarrel>();
    ASSERT_NE(blast, nullptr);
    blast->ApplyDamage(34, engine::Vector3::forward(), engine::Vector3::zero(), nullptr, true, false, nullptr,
                       0);
    EXPECT_TRUE(blast->exploded());
}

TEST_F(GameplaySceneTest, LevelFiveStartsWithItsWarningImageHidden) {
    load(5);
    auto* work = world.rt.findWithTag("ScriptManager")->getComponent<ExtraWork>();
    ASSERT_TRUE(work->WarningPanel);
    EXPECT_EQ(work->WarningPanel->sprite, "warning_too_close");
    // The image component itself is switched off; the check is not on its entity's active flag.
    EXPECT_FALSE(work->WarningPanel->enabled());
}

// The loading bar follows the preparation: it hears one rise per level file and one per later
// step, never falls back, and ends full.
TEST(GameplayScenePreparation, ReportsItsProgressStepByStepUpToTheEnd) {
    std::vector<float> heard;
    const GameplayScene::Prepared p = GameplayScene::prepare({}, [&](float at) { heard.push_back(at); });
    ASSERT_TRUE(p.map && p.navMesh && p.clips.music && p.clips.click);
    ASSERT_GE(heard.size(), static_cast<size_t>(kLevelCount) + 3);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_GT(heard.front(), 0.0f);
    EXPECT_FLOAT_EQ(heard.back(), 1.0f);
    // Sorted order alone would accept repeats: 0.1, 0.1, 0.2 is sorted but holds only two values.
    // Counting distinct values proves that the bar really moves at each step.
    EXPECT_GE(std::set<float>(heard.begin(), heard.end()).size(), static_cast<size_t>(kLevelCount) + 3);
}

// The pause panel's Briefing shows the briefing over the pause panel, and a finger on its Play
// button works that button, not the pause panel's underneath.
TEST_F(GameplaySceneTest, TheBriefingOpenedFromThePauseLiesAboveItAndItsPlayButtonWorks) {
    load(0);
    press("Mission Briefing", "Play");
    world.frames(2);
    player->PauseFunc();
    press("Pause Panel", "Briefing");
    ASSERT_TRUE(shown("Mission Briefing") && shown("Pause Panel"));
    auto* ui = world.rt.getSystem<engine::UiSystem>();
    const engine::Rect play = inPanel("Mission Briefing", "Play Button")->getComponent<engine::RectTransform>()->screenRect();
    // The middle of the button, from its corner plus half its size.
    const engine::Vector2 at{play.x + play.width / 2, play.y + play.height / 2};
    ASSERT_NE(ui->hitTest(at), nullptr);
    EXPECT_EQ(&ui->hitTest(at)->entity(), inPanel("Mission Briefing", "Play Button"));
    // Goes through the UI system instead of press(), so the panel on top decides who gets the
    // touch. Down and up share the same pointer id and the same point, which makes them one tap.
    ui->pointerDown(1, at);
    ui->pointerUp(1, at);
    world.frames(1);
    EXPECT_FALSE(shown("Mission Briefing"));
}
