/*
 * Builds a small world with seventeen levels and drives ExtraWork through level set-up, two
 * briefings, the time-out fallback and the opening of links. A test passes a level number to
 * build, which stores it in the SelectLevel pref, and then runs a frame so that the components
 * start with it. After that it calls handlers directly and checks panels, clock and time scale.
 * The time scale is shared: while a briefing holds it at 0, the timer stands still.
 */
#include "game/level/extra_work.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_synth.h"
#include "engine/core/log.h"
#include "game/level/time_script.h"
#include "game/menu/main_menue.h"
#include "game/player/fps_player.h"
#include "game/game_world.h"

using engine::Prefs;

namespace {

// Seventeen level objects and start markers, a player, the briefing and the timer.
class ExtraWorkTest : public ::testing::Test {
protected:
    // Call this before the first frame: much of ExtraWork's wiring is filled in after the
    // component is added, and the batch object lives until the function returns, so it spans all
    // of it.
    void build(int level) {
        Prefs::setInt("SelectLevel", level);
        auto& rt = world.rt;
        engine::Runtime::WakeBatch batch(rt);
        engine::Entity& playerObject = rt.createEntity("FPS Player");
        player = &playerObject.addComponentWith<FPSPlayer>([](FPSPlayer& p) {
            p.currentEnemies.assign(17, 1);
            p.TotalEnemies.assign(17, 0);
            p.removePrefabRoot = false;
        });
        engine::Entity& manager = rt.createEntity("ScriptManager");
        work = &manager.addComponentWith<ExtraWork>([&](ExtraWork& w) {
            w.player = &playerObject;
            w.FPSPlayerInstance = player;
        });
        timer = &manager.addComponent<TimeScript>();
        for (int i = 0; i < 17; ++i) {
            engine::Entity& marker = rt.createEntity("Start");
            // The x position equals the level number, so the player's position after set-up tells
            // which marker was used.
            marker.transform().setPosition({static_cast<float>(i), 1, 0});
            engine::Entity& levelObject = rt.createEntity("Level");
            rt.createEntity("Deer", &levelObject.transform()).transform().setLocalPosition({5, 0, 5});
            levelObject.transform().setPosition({0, 0, 100});
            levelObject.setActive(false);
            work->playerPositions.emplace_back(&marker);
            work->levels.emplace_back(&levelObject);
        }
        briefing = &rt.createEntity("Mission Briefing");
        work->MissionInfoPanel = briefing;
        work->missionText = &rt.createEntity("Mission Text").addComponent<engine::Text>();
        work->WarningPanel = &rt.createEntity("Warning").addComponent<engine::Image>();
        second = &rt.createEntity("Mission Panel");
        second->setActive(false);
        work->MissionPanel = second;
        work->SoundMusicAudioClip = &rt.createEntity("Music").addComponentWith<engine::AudioSource>(
            [](engine::AudioSource& s) {
                s.playOnWake = false;
                s.clip = engine::AudioSynth::tone("music", engine::Waveform::Sine, 220, 2);
            });
    }

    gametest::GameWorld world;
    FPSPlayer* player = nullptr;
    ExtraWork* work = nullptr;
    TimeScript* timer = nullptr;
    engine::Entity* briefing = nullptr;
    engine::Entity* second = nullptr;
};

}  // namespace

TEST_F(ExtraWorkTest, SetsUpTheChosenLevelBehindItsBriefing) {
    build(0);
    world.frames(1);
    EXPECT_TRUE(work->levels[0]->activeSelf());
    EXPECT_FALSE(work->levels[1]->activeSelf());
    EXPECT_EQ(work->levels[0]->transform().childCount(), 0u) << "the level's children become root objects";
    EXPECT_NE(world.rt.find("Deer"), nullptr);
    // The deer keeps its world position when it leaves the level: the level at (0, 0, 100) plus
    // the local (5, 0, 5) gives (5, 0, 105).
    EXPECT_EQ(world.rt.find("Deer")->transform().position(), engine::Vector3(5, 0, 105));
    EXPECT_EQ(player->transform().position(), engine::Vector3(0, 1, 0));
    EXPECT_EQ(work->missionText->text, "Search and hunt only 1 Deer!");
    EXPECT_EQ(work->LevelNo, 0);
    EXPECT_EQ(MainMenue::LevelNo, 0);
    EXPECT_TRUE(work->WarningPanel->enabled()) << "only level 5 hides its warning";
    EXPECT_EQ(world.rt.time().timeScale, 0) << "the briefing holds the game";
    EXPECT_EQ(TimeScript::clockForm(timer->totalTime), "1:00");

    // Thirty frames at time scale 0 take nothing off the clock. After PlayFunc, ten seconds bring
    // it from 1:00 to 0:50.
    world.frames(30);
    EXPECT_EQ(TimeScript::clockForm(timer->totalTime), "1:00");
    work->PlayFunc();
    EXPECT_FALSE(briefing->activeSelf());
    EXPECT_TRUE(work->SoundMusicAudioClip->isPlaying());
    world.seconds(10);
    EXPECT_EQ(TimeScript::clockForm(timer->totalTime), "0:50");
}

TEST_F(ExtraWorkTest, PerLevelTextsWarningAndStartPause) {
    struct Case {
        int level;
        const char* text;
        bool warningShown;
        bool pausedBySetUp;
    };
    const Case cases[] = {{16, "Search and hunt only 1 Deer!", true, false},
                          {5, "Search and hunt only 15 Deers!", false, true},
                          {7, "Search and hunt only 5 Deers & don't get close to Deers!", true, true},
                          {13, "Chase & Hunt 5 Deers!", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        build(c.level);
        // A closed briefing cannot pause the game, so a time scale of 0 here comes from the
        // level's own set-up, as for levels 5 and 7.
        briefing->setActive(false);
        world.frames(1);
        EXPECT_EQ(work->missionText->text, c.text);
        EXPECT_EQ(work->WarningPanel->enabled(), c.warningShown);
        EXPECT_EQ(world.rt.time().timeScale == 0, c.pausedBySetUp);
        for (auto& e : world.rt.entities()) world.rt.destroy(*e);
        // The cases share one world. Level 7 leaves the time scale at 0, which must not carry over
        // into the case for level 13, where time is expected to run.
        world.rt.setTimeScale(1);
        world.frames(1);
    }
}

TEST_F(ExtraWorkTest, SecondBriefingPausesAndResumes) {
    build(2);
    briefing->setActive(false);
    world.frames(1);
    work->MissionStartFunc();
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 0);
    work->MissionPlayFunc();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 1);
    work->Level1Func();
    // This pause is looked for after a frame, while the one from MissionStartFunc is there as soon
    // as the call returns.
    world.frames(1);
    EXPECT_EQ(world.rt.time().timeScale, 0) << "the reopened briefing pauses again";
}

TEST_F(ExtraWorkTest, TimedOutFallbackKillsThePlayerOnceAndOnlyWithoutTimeLeft) {
    build(0);
    world.frames(1);
    work->GameOverOnTimeFunc();
    EXPECT_EQ(player->hitPoints, 100) << "time is left";
    // No frame runs after this, so the death comes from the call itself and not from the timer's
    // own handling of an expired clock.
    timer->totalTime = 0;
    work->GameOverOnTimeFunc();
    EXPECT_EQ(player->hitPoints, -100);
    EXPECT_FALSE(timer->enabled());
    EXPECT_FALSE(work->enabled());
    work->GameOverOnTimeFunc();
    EXPECT_EQ(player->hitPoints, -100);
}

TEST_F(ExtraWorkTest, OpensOnlyWebAndStoreAddresses) {
    build(0);
    world.frames(1);
    engine::LogCapture log;
    for (const char* url : {"https://example.org/games", "market://details?id=x", "javascript:alert(1)", "file:///etc/passwd"}) {
        // The operation is called by name and returns true for refused addresses as well, so a
        // refusal shows only in the list of opened addresses and in the error count.
        EXPECT_TRUE(work->callOperation("AdvertismentButtonDuringGameplay", std::string(url)));
    }
    EXPECT_EQ(world.platform->openedUrls(), (std::vector<std::string>{"https://example.org/games", "market://details?id=x"}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2);
}
