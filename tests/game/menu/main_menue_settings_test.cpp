// The menu's settings panel, its default values and the progress reset.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.h"
#include "game/data/weapon_catalogue.h"
#include "tests/game/menu/menu_fixture.h"

using engine::Prefs;

namespace {

// Source 0 plays the music and source 1 the effects; the tests below rely on this order.
engine::AudioSource& music(MainMenue& m) {
    return *m.SoundMusicAudioSource[0];
}
engine::AudioSource& effects(MainMenue& m) {
    return *m.SoundMusicAudioSource[1];
}

TEST(SettingsPass, TheSavedSettingsReachTheSlidersTheSourcesAndTheToggleAtStart) {
    struct Case {
        // The saved values, written before the menu starts because the start is what reads them.
        float music, sound, sensitivity;
        int automatic;  // -1: never saved
        // Expected on the source and on its slider alike: a saved 1.5 is heard as 1.0 and a saved
        // -0.5 as 0.0.
        float musicHeard, soundHeard;
        // On when the key was never saved or holds exactly 1. The case with 7 shows that other
        // non-zero values mean off.
        bool toggleOn;
    };
    // Volumes beyond 0..1 are what the sources make of them.
    for (const Case& c :
         {Case{0.25f, 0.75f, 6.0f, -1, 0.25f, 0.75f, true}, Case{1.5f, -0.5f, 2.0f, 0, 1.0f, 0.0f, false},
          Case{0.0f, 1.0f, 4.0f, 1, 0.0f, 1.0f, true}, Case{0.5f, 0.5f, 4.0f, 7, 0.5f, 0.5f, false}}) {
        MenuFixture f;
        Prefs::setFloat("MusicValue", c.music);
        Prefs::setFloat("SoundValue", c.sound);
        Prefs::setFloat("GameSensitivityFinal", c.sensitivity);
        // Leaving the key out for -1 tests the default, which a stored value would hide.
        if (c.automatic >= 0) Prefs::setInt("AutomaticFiringbool", c.automatic);
        MainMenue& m = f.start();
        EXPECT_FLOAT_EQ(music(m).volume(), c.musicHeard);
        EXPECT_FLOAT_EQ(m.MusicSlider->value(), c.musicHeard);
        EXPECT_FLOAT_EQ(effects(m).volume(), c.soundHeard);
        EXPECT_FLOAT_EQ(m.SoundSlider->value(), c.soundHeard);
        EXPECT_FLOAT_EQ(m.SensitivitySlider->value(), c.sensitivity);
        EXPECT_EQ(m.AutomaticFiringToggle->isOn(), c.toggleOn);
        EXPECT_EQ(Prefs::hasKey("AutomaticFiringbool"), c.automatic >= 0) << "restoring is no save";
        // Nothing is written back while the panel stays closed.
        EXPECT_FLOAT_EQ(Prefs::getFloat("MusicValue"), c.music);
    }
}

// Counts voices relative to those active before the start, so sounds the fixture may already be
// playing do not matter.
TEST(SettingsPass, TheMenuMusicPlaysOnceFromTheStart) {
    MenuFixture f;
    const size_t before = f.audio->mixer().activeVoiceCount();
    MainMenue& m = f.start();
    EXPECT_EQ(f.audio->mixer().activeVoiceCount(), before + 1);
    ASSERT_FALSE(m.SoundMusicAudioClip.empty());
    // Frames are counted at 60 a second: a tune of 10 seconds is stepped for 630 frames, half a
    // second beyond its end. The voice count falling back shows that the tune does not loop here,
    // whereas the next test expects looping once the settings have been shown.
    f.step(static_cast<int>(60 * (m.SoundMusicAudioClip[0]->length() + 0.5f)));  // past the tune's end
    EXPECT_EQ(f.audio->mixer().activeVoiceCount(), before);
}

TEST(SettingsPanel, WhileShownEveryFrameAppliesAndSavesTheSliders) {
    MenuFixture f;
    MainMenue& m = f.start();
    EXPECT_EQ(f.clicksDuring([&] { ASSERT_TRUE(f.press("MainPanel/Settings Button")); }), 1);
    EXPECT_EQ(f.shownPanels(), (std::set<std::string>{"MainPanel", "SettingPanel"}));
    m.MusicSlider->setValue(0.4f);
    m.SoundSlider->setValue(0.6f);
    m.SensitivitySlider->setValue(7.5f);
    // Moving a slider is not what applies it; the frame run while the panel is shown carries the
    // values to the sources and the store.
    f.step();
    EXPECT_FLOAT_EQ(music(m).volume(), 0.4f);
    EXPECT_FLOAT_EQ(effects(m).volume(), 0.6f);
    EXPECT_TRUE(music(m).loop);
    EXPECT_FLOAT_EQ(Prefs::getFloat("MusicValue"), 0.4f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("SoundValue"), 0.6f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), 7.5f);

    ASSERT_TRUE(f.press("SettingPanel/Settings Box/Back Button"));
    EXPECT_EQ(f.shownPanels(), std::set<std::string>{"MainPanel"});
    // The same kind of change with the panel closed must have no effect, so the 0.4 from before
    // stays in both the store and the source.
    m.MusicSlider->setValue(0.9f);
    f.step();
    EXPECT_FLOAT_EQ(Prefs::getFloat("MusicValue"), 0.4f);
    EXPECT_FLOAT_EQ(music(m).volume(), 0.4f);
}

TEST(SettingsPanel, OpeningAndClosingWithoutTouchingASliderStillSavesThem) {
    MenuFixture f;
    Prefs::setFloat("GameSensitivityFinal", 3.0f);
    MainMenue& m = f.start();
    ASSERT_FALSE(Prefs::hasKey("MusicValue"));
    m.SettingPanelFunc();
    f.step();
    m.BackFunc("SettingPanelBack");
    // The fallback of -1 tells a saved 0 from a key that was never written. The volumes are saved
    // as 0 because nothing was stored at the start and the sliders were left there.
    EXPECT_FLOAT_EQ(Prefs::getFloat("MusicValue", -1), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("SoundValue", -1), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), 3.0f);
}

// The settings open only over the main, store or level panel. Each of these that is shown adds its
// own click, so two at once give 2, while the vault alone gives no click and leaves the settings
// closed.
TEST(SettingsPanel, OpensOverEachPanelThatIsShownClickingOncePerPanel) {
    struct Case {
        std::vector<MenuFixture::Panel> shown;
        int clicks;
    };
    using M = MainMenue;
    for (const Case& c :
         {Case{{&M::MainPanel}, 1}, Case{{&M::StorePanel}, 1}, Case{{&M::LevelManagerPanel}, 1},
          Case{{&M::MainPanel, &M::StorePanel}, 2}, Case{{&M::VaultPanel}, 0}}) {
        MenuFixture f;
        f.start();
        f.showOnly({});
        // The cases hold pointers to members, not panels, because each case starts a new menu to
        // which they are then applied.
        for (auto p : c.shown) (f.menu().*p)->setActive(true);
        EXPECT_EQ(f.clicksDuring([&] { f.menu().SettingPanelFunc(); }), c.clicks);
        EXPECT_EQ(f.shown(&M::SettingPanel), c.clicks > 0);
        for (auto p : c.shown) EXPECT_TRUE(f.shown(p)) << "the panel underneath stays";
    }
}

TEST(SettingsPanel, DefaultValuesAndTheToggleSaveAutomaticFiring) {
    MenuFixture f;
    Prefs::setInt("AutomaticFiringbool", 0);
    MainMenue& m = f.start();
    m.SettingPanelFunc();
    // Starting from off gives the two touches a known order: the first saves 1, the second 0. That
    // also leaves the toggle off, so the default button has something to change.
    ASSERT_FALSE(m.AutomaticFiringToggle->isOn());
    f.touch("SettingPanel/Settings Box/AutomaticFiringToggle");
    EXPECT_TRUE(m.AutomaticFiringToggle->isOn());
    EXPECT_EQ(Prefs::getInt("AutomaticFiringbool"), 1);
    f.touch("SettingPanel/Settings Box/AutomaticFiringToggle");
    EXPECT_EQ(Prefs::getInt("AutomaticFiringbool"), 0);

    ASSERT_TRUE(f.press("SettingPanel/Settings Box/Default Button"));
    EXPECT_TRUE(m.AutomaticFiringToggle->isOn());
    // The toggle's value is in the store as soon as the button is pressed, without a frame in
    // between.
    EXPECT_EQ(Prefs::getInt("AutomaticFiringbool"), 1);
    EXPECT_FLOAT_EQ(m.MusicSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(m.SoundSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(m.SensitivitySlider->value(), 4.0f);
    f.step();  // the open panel carries the values to the sources and the store
    EXPECT_FLOAT_EQ(music(m).volume(), 1.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("SoundValue"), 1.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), 4.0f);
}

// The menu after a long game: much bought, many levels done, settings moved.
class ResetTest : public ::testing::Test {
  protected:
    // Fills the store before the start so that the menu reads it as a returning player's. The
    // weapon and PlaymodeStore are written after the start, so the reset finds these values
    // whatever the start did to the keys.
    MainMenue& played() {
        Prefs::setInt("PlayerCoins", 750);
        for (const WeaponEntry& w : WeaponCatalogue::kWeapons) Prefs::setInt(w.name, 1);
        Prefs::setString("CurrentWeapon", "Sniper");
        Prefs::setInt("LevelCompletes", 9);
        Prefs::setInt("SelectLevel", 8);
        Prefs::setInt("CountVantorVideo", 3);
        Prefs::setInt("AutomaticFiringbool", 0);
        Prefs::setFloat("MusicValue", 0.2f);
        Prefs::setFloat("SoundValue", 0.3f);
        Prefs::setFloat("GameSensitivityFinal", 2.0f);
        MainMenue& m = f.start();
        Prefs::setString("CurrentWeapon", "Sniper");
        Prefs::setInt("PlaymodeStore", 1);
        return m;
    }
    MenuFixture f;
};

TEST_F(ResetTest, ClearsTheProgressKeepsTheBalanceAndTheChosenLevelAndRestoresTheSettings) {
    MainMenue& m = played();
    // Now the menu holds 820 while the store still holds 750, which shows which of the two
    // balances survives the reset.
    m.Coins = 820;  // a reward paid since the start
    EXPECT_EQ(f.clicksDuring([&] { m.ResetFunc(); }), 0);

    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 820) << "the menu's balance is written last";
    EXPECT_EQ(m.Coins, 820);
    EXPECT_EQ(Prefs::getInt("M1911"), 1);
    // Slot 0 is left out because the pistol stays owned. The fallback of -1 makes sure that a 0
    // was written and the key not merely removed.
    for (int slot = 1; slot < WeaponCatalogue::kCount; ++slot) {
        EXPECT_EQ(Prefs::getInt(WeaponCatalogue::at(slot).name, -1), 0) << slot;
        EXPECT_TRUE(m.UnEquipeButtons[static_cast<size_t>(slot)]->activeSelf()) << slot;
    }
    EXPECT_FALSE(m.UnEquipeButtons[0]->activeSelf());
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "M1911");
    EXPECT_EQ(Prefs::getInt("PlaymodeStore", -1), 0);
    EXPECT_EQ(Prefs::getInt("LevelCompletes", -1), 0);
    EXPECT_EQ(Prefs::getInt("CountVantorVideo", -1), 0);
    EXPECT_FLOAT_EQ(Prefs::getFloat("DelayTime"), -23255.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("MusicValue"), 1.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("SoundValue"), 1.0f);
    EXPECT_FLOAT_EQ(music(m).volume(), 1.0f);
    EXPECT_FLOAT_EQ(m.MusicSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(effects(m).volume(), 1.0f);
    EXPECT_FLOAT_EQ(m.SoundSlider->value(), 1.0f);
    EXPECT_EQ(Prefs::getInt("AutomaticFiringbool"), 1);
    EXPECT_TRUE(m.AutomaticFiringToggle->isOn());
    EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), 4.0f);
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 8);
    // Shown as they were until the next start or the unlock pass.
    EXPECT_FLOAT_EQ(m.SensitivitySlider->value(), 2.0f);
    // Nine completed levels had opened level 5, and its cover stays hidden although the count is
    // already 0. Applying the rule again leaves only level 0 open, so the cover of level 1
    // returns.
    EXPECT_FALSE(m.LevelLocks[5]->activeSelf());
    m.OnLevelUnLock();
    EXPECT_FALSE(m.LevelLocks[0]->activeSelf());
    EXPECT_TRUE(m.LevelLocks[1]->activeSelf());
}

// The reset stores a sensitivity of 4 but leaves the slider at 2, and the open panel saves its
// sliders on every frame, so the 2 returns. The volumes keep their reset value because the reset
// moved their sliders to 1 as well.
TEST_F(ResetTest, WithTheSettingsOpenTheNextFrameSavesTheUnmovedSensitivityOverTheReset) {
    MainMenue& m = played();
    ASSERT_TRUE(f.press("MainPanel/Settings Button"));
    ASSERT_TRUE(f.press("SettingPanel/Settings Box/Reset Button"));
    EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), 4.0f);
    f.step();
    EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), 2.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("MusicValue"), 1.0f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("SoundValue"), 1.0f);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), m.Coins);
}

}  // namespace
