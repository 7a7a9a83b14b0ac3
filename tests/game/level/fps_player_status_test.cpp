/*
 * Checks how the player component loads saved state, ends a level, pauses and moves on to another
 * level. Prefs written before build act as the saved game, and the first frame loads them into the
 * component. The tests then call the panel functions or press the back key, and compare the
 * component's fields, the stored prefs, the time scale and the number of banner loads.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "framework/hud/level_fade.h"
#include "framework/player/fps_walker.h"
#include "game/ads/ads_manager.h"
#include "framework/player/mouse_look.h"
#include "game/player_fixture.h"

using engine::Prefs;

namespace {

class PlayerStatusTest : public gametest::PlayerFixture {
protected:
    void SetUp() override {
        AdsManager::Create(world.rt, AdSettings{});
    }
    // One frame with the key down and one with it up make a complete press, so calls in a row
    // count as separate presses.
    void pressBack() {
        world.input->devices().pressKey(engine::Key::Escape);
        world.frames(1);
        world.input->devices().releaseKey(engine::Key::Escape);
        world.frames(1);
    }
};

}  // namespace

TEST_F(PlayerStatusTest, LoadsTheLevelsTargetTheBalanceAndTheSettingsAtStart) {
    Prefs::setInt("PlayerCoins", 340);
    Prefs::setInt("Shotgun", 1);
    Prefs::setFloat("GameSensitivityFinal", 2.5f);
    build(3);
    // The covers are added after build but before the first frame, because the weapons already
    // owned are uncovered at start. The stored Shotgun value of 1 hides cover 1.
    std::vector<engine::Entity*> covers;
    for (int i = 0; i < 7; ++i) {
        covers.push_back(&world.rt.createEntity("Cover"));
        p->UnEquipeButtons.emplace_back(covers.back());
    }
    world.frames(1);
    EXPECT_EQ(p->TotalEnemies[3], 10);
    EXPECT_EQ(p->PlayerCoins, 340);
    EXPECT_EQ(p->PlayerCoinsText->text, "340");
    EXPECT_TRUE(covers[0]->activeSelf()) << "M1911 not yet written: still covered";
    EXPECT_FALSE(covers[1]->activeSelf());
    EXPECT_EQ(p->MouseLookComponent->sensitivity, 2.5f);
    EXPECT_EQ(healthText->text, "100");
}

// Level 4 with LevelCompletes at 4 is the newest level, so winning adds 300 coins, 50 to 350, and
// raises LevelCompletes to 5. The second call still plays level 4 but finds 5 stored, and neither
// figure moves.
TEST_F(PlayerStatusTest, TheFirstCompletionOfTheNewestLevelPaysOnceAndUnlocksTheNext) {
    Prefs::setInt("LevelCompletes", 4);
    Prefs::setInt("PlayerCoins", 50);
    build(4);
    world.frames(1);
    p->MissionCompleteFunc();
    EXPECT_TRUE(shown(p->MissionCompletePanel));
    EXPECT_EQ(Prefs::getInt("LevelCompletes"), 5);
    EXPECT_EQ(p->PlayerCoins, 350);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 350);
    EXPECT_EQ(world.rt.time().timeScale, 1) << "time stops on the next frame";
    world.frames(2);
    EXPECT_EQ(world.rt.time().timeScale, 0);
    p->MissionCompleteFunc();
    EXPECT_EQ(Prefs::getInt("LevelCompletes"), 5);
    EXPECT_EQ(p->PlayerCoins, 350);
}

TEST_F(PlayerStatusTest, LosingEveryFrameAsksForOneAdAndAWinOverTheLostPanelAsksForNone) {
    build(1);
    world.frames(1);
    // Loads are compared with a count taken here, so a banner requested during start does not
    // matter.
    const int before = world.bannerLoads();
    for (int i = 0; i < 30; ++i) {
        p->GameOverFunc();
        world.frames(1);
    }
    EXPECT_EQ(world.bannerLoads(), before + 1);
    EXPECT_TRUE(shown(p->GameOverPanelInstace));
    EXPECT_EQ(world.rt.time().timeScale, 0);
    p->MissionCompleteFunc();
    world.frames(1);
    EXPECT_TRUE(shown(p->MissionCompletePanel));
    EXPECT_EQ(world.bannerLoads(), before + 1);
}

// ResumeFunc closes the panel without changing whose turn it is for the key. Press, resume button,
// press, press therefore gives open, closed, closed, open.
TEST_F(PlayerStatusTest, TheBackKeyAlternatesPauseAndResumeWhateverThePanelButtonsDid) {
    build(0);
    world.frames(1);
    pressBack();
    EXPECT_TRUE(shown(p->PausePanel));
    EXPECT_EQ(world.rt.time().timeScale, 0);
    p->ResumeFunc();
    EXPECT_FALSE(shown(p->PausePanel));
    pressBack();  // still counted as paused: runs the resume again
    EXPECT_FALSE(shown(p->PausePanel));
    EXPECT_EQ(world.rt.time().timeScale, 1);
    EXPECT_TRUE(p->SoundMusicAudioSource[0]->isPlaying());
    pressBack();
    EXPECT_TRUE(shown(p->PausePanel));
}

TEST_F(PlayerStatusTest, NextWritesTheFollowingLevelButNeverOnePastTheLast) {
    struct Case {
        int level, written;
    };
    for (const Case c : {Case{0, 1}, Case{15, 16}, Case{16, 16}}) {
        SCOPED_TRACE(c.level);
        build(c.level);
        world.frames(1);
        // The open game-over panel is a precondition for the banner check below.
        p->GameOverPanelInstace->setActive(true);
        const int before = world.bannerLoads();
        engine::LogCapture log;
        p->NextFunc();
        EXPECT_EQ(Prefs::getInt("SelectLevel"), c.written);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
        EXPECT_EQ(world.bannerLoads(), before) << "no ad from the game-over panel";
        for (auto& e : world.rt.entities()) world.rt.destroy(*e);
        world.frames(1);
    }
}

TEST_F(PlayerStatusTest, RestartMapCarriesOnBehindAFadeToBlack) {
    build(0);
    world.frames(1);
    // A time scale of 0.5 and a forward input of 1 differ from the values expected afterwards, so
    // the checks show that RestartMap reset both.
    world.rt.setTimeScale(0.5f);
    rig.player->getComponent<fw::FPSWalker>()->inputY = 1;
    p->RestartMap();
    EXPECT_EQ(world.rt.time().timeScale, 1);
    EXPECT_EQ(rig.player->getComponent<fw::FPSWalker>()->inputY, 0);
    EXPECT_TRUE(rig.player->getComponent<fw::FPSWalker>()->cancelSprint);
    bool fading = false;
    // Several fades may exist at once, so one that fades out is enough.
    for (auto* fade : world.rt.findObjectsOfType<fw::LevelFade>()) fading |= fade->fadeMode == fw::FadeMode::fadeOut;
    EXPECT_TRUE(fading);
}
