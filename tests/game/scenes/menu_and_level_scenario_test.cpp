// The two real scenes together: from the menu into a level and home again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/wildlife/character_damage.h"
#include "game/menu/main_menue.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/level_data_loader.h"
#include "game/scenes/main_menu_scene.h"
#include "tests/game/game_world.h"

using engine::Prefs;

namespace {

// What the loading screen shows at the end of each frame while the menu lives.
class LoadingProbe : public engine::System {
  public:
    // The menu instance is null once its scene is gone, so frames of the level add nothing. Text
    // and bar are taken in the same frame, which keeps entry i of both lists a matching pair.
    void onRender(engine::Runtime&) override {
        MainMenue* m = MainMenue::instance();
        if (m && m->LoadingPanel->activeSelf()) {
            texts.push_back(m->LoadingText->text);
            bars.push_back(m->Sliderbar->value());
        }
    }
    std::vector<std::string> texts;
    std::vector<float> bars;
};

class MenuAndLevelScenario : public ::testing::Test {
  protected:
    // The order of registration gives the build indices used throughout: the menu is scene 0 and
    // the level is scene 1. The runtime owns the probe, and the fixture keeps only a pointer to it
    // that lasts as long as the world.
    MenuAndLevelScenario() {
        probe = &world.rt.addSystem(std::make_unique<LoadingProbe>());
        world.rt.addScene(MainMenuScene::builder({}));
        world.rt.addScene(GameplayScene::builder({}));
    }
    // Presses a button of the active scene's canvas by its path.
    void press(const std::string& canvas, const std::string& path) {
        // The canvas itself must exist in the active scene, as only the path below it is checked.
        // A failed ASSERT here leaves this helper but not the calling test.
        engine::Transform* t = world.rt.find(canvas)->transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->entity().getComponent<engine::Button>()->press()) << path;
    }
    // Looked up on each call because going to the level and back replaces the menu; a reference
    // kept across a scene change would dangle.
    MainMenue& menu() { return *MainMenue::instance(); }
    void untilScene(int index) {
        // Loading takes real time as well as frames, so each turn sleeps a millisecond before
        // stepping one frame. The limit of 3000 turns makes a load that never ends fail the check
        // below instead of hanging the run.
        for (int i = 0; i < 3000 && world.rt.activeSceneIndex() != index; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.frames(1);
        }
        ASSERT_EQ(world.rt.activeSceneIndex(), index);
    }

    gametest::GameWorld world;
    LoadingProbe* probe = nullptr;
};

TEST_F(MenuAndLevelScenario, AWonFirstLevelShowsItsCoinsAndOpensTheNextLevelBackInTheMenu) {
    ASSERT_TRUE(world.rt.loadSceneNow(0));
    world.frames(1);
    EXPECT_EQ(menu().Coins, 200);
    EXPECT_TRUE(menu().LevelLocks[1]->activeSelf());

    press("Menu Canvas", "MainPanel/Play Button");
    EXPECT_TRUE(menu().VaultPanel->activeSelf());
    EXPECT_FALSE(menu().MainPanel->activeSelf());
    press("Menu Canvas", "VaultPanel/M1911 Button");
    press("Menu Canvas", "VaultPanel/Play Button");
    EXPECT_TRUE(menu().LevelManagerPanel->activeSelf());
    EXPECT_FALSE(menu().VaultPanel->activeSelf());
    press("Menu Canvas", "LevelManagerPanel/Level 1 Button");
    // Buttons count from one and the stored choice from zero, so "Level 1" is saved as 0.
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 0);
    EXPECT_TRUE(menu().PlayButton->activeSelf());
    press("Menu Canvas", "LevelManagerPanel/Play Button");
    EXPECT_TRUE(menu().LoadingPanel->activeSelf());
    EXPECT_FALSE(menu().LevelManagerPanel->activeSelf());
    untilScene(1);
    // A quick load may take over before a frame shows its end; what was shown only ever grew.
    ASSERT_FALSE(probe->texts.empty());
    int last = 0;
    for (size_t i = 0; i < probe->texts.size(); ++i) {
        const std::string& text = probe->texts[i];
        ASSERT_TRUE(text.ends_with(" %")) << text;
        // stoi stops at the blank, so "42 %" gives 42.
        const int percent = std::stoi(text);
        EXPECT_GE(percent, last) << text;
        EXPECT_LE(percent, 100) << text;
        // The text holds whole percents while the bar may hold a fraction, so half a percent of
        // difference is allowed: a bar at 0.424 gives 42.4 and still fits "42 %".
        EXPECT_NEAR(probe->bars[i] * 100, percent, 0.5f) << "the bar follows the text";
        last = percent;
    }

    world.frames(2);
    press("Panels Canvas", "Mission Briefing/Play Button");
    engine::Entity* stag = world.rt.find("STAG 1");
    ASSERT_NE(stag, nullptr);
    // The damage goes straight to the component, with no aiming or bullet involved. Level index 0
    // asks for a single deer, so this one kill wins it.
    stag->getComponent<CharacterDamage>()->ApplyDamage(
        100, engine::Vector3::forward(), engine::Vector3::zero(), nullptr, true, false, nullptr, 0);
    // The complete panel is looked for only after 3.2 seconds of play, not in the frame of the
    // kill.
    world.seconds(3.2f);
    ASSERT_TRUE(
        world.rt.find("Panels Canvas")->transform().find("Mission Complete Panel")->entity().activeSelf());

    press("Panels Canvas", "Mission Complete Panel/Home Button");
    untilScene(0);
    world.frames(1);
    EXPECT_EQ(menu().Coins, 510) << "200 to start, 10 for the kill, 300 for the first completion";
    for (const auto& text : menu().CoinsText) EXPECT_EQ(text->text, "510");
    EXPECT_FALSE(menu().LevelLocks[0]->activeSelf());
    // One win opens exactly the next level: the second lock is gone while the third stays.
    EXPECT_FALSE(menu().LevelLocks[1]->activeSelf());
    EXPECT_TRUE(menu().LevelLocks[2]->activeSelf());
    EXPECT_TRUE(menu().MainPanel->activeSelf());
    // The pistol picked in the vault before the level is still the stored weapon after the round
    // trip.
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "M1911");
}

// Follows the wish to open the store across a scene change. It is carried in the stored
// "PlaymodeStore" value, which the menu must use up on its first start, so that a second start
// shows the main panel again.
TEST_F(MenuAndLevelScenario, TheInGameVaultsStoreButtonOpensTheMenuOnItsStoreOnce) {
    ASSERT_TRUE(world.rt.loadSceneNow(0));
    world.frames(1);
    press("Menu Canvas", "MainPanel/Play Button");
    press("Menu Canvas", "VaultPanel/Play Button");
    press("Menu Canvas", "LevelManagerPanel/Level 1 Button");
    press("Menu Canvas", "LevelManagerPanel/Play Button");
    untilScene(1);
    world.frames(2);
    press("Panels Canvas", "Mission Briefing/Play Button");

    press("HUD Canvas", "Vault Button");
    // Opening the vault during play stops the game clock. The check for 1 after the return makes
    // sure the pause does not follow the player into the menu.
    EXPECT_EQ(world.rt.time().timeScale, 0);
    // Only the pistol is owned: the shotgun's button lies under its cover.
    press("Panels Canvas", "Vault Panel/Shotgun Button/Shotgun Locked");
    ASSERT_TRUE(world.rt.find("Panels Canvas")->transform().find("UnEquiped Panel")->entity().activeSelf());
    press("Panels Canvas", "UnEquiped Panel/Store Button");
    untilScene(0);
    world.frames(1);
    EXPECT_TRUE(menu().StorePanel->activeSelf());
    EXPECT_FALSE(menu().MainPanel->activeSelf());
    // Back at 0, so the reload of the menu below finds no request left.
    EXPECT_EQ(Prefs::getInt("PlaymodeStore"), 0);
    EXPECT_EQ(world.rt.time().timeScale, 1);

    ASSERT_TRUE(world.rt.loadSceneNow(0));
    world.frames(1);
    EXPECT_TRUE(menu().MainPanel->activeSelf()) << "the next menu start is on the main panel";
    EXPECT_FALSE(menu().StorePanel->activeSelf());
}

}  // namespace

namespace {

/// The game's level files copied to a folder of the test's own; each of `broken` made faulty:
/// level 3 misses a field, the others are cut in half. The folder is named after the test, so
/// tests run side by side never load each other's files.
std::filesystem::path levelsWithBroken(const std::vector<int>& broken) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("antler-broken-levels-" + test);
    // Clears what an earlier run of the same test left behind; without it copy_file would fail on
    // files that already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int i = 0; i < kLevelCount; ++i) {
        std::filesystem::copy_file(LevelDataLoader::fileFor(LevelDataLoader::assetFolder(), i),
                                   LevelDataLoader::fileFor(dir, i));
    }
    for (int level : broken) {
        const std::filesystem::path file = LevelDataLoader::fileFor(dir, level);
        if (level == 3) {
            // This stays valid JSON and its animal has a name but no tag, so the loader gets past
            // parsing and reports "animals[0].tag: missing". The temporary stream closes at the
            // end of the statement, so the text is on disk before the folder is used.
            std::ofstream(file, std::ios::trunc)
                << R"({"level": 3, "start": {"position": [0, 1, 0]}, "animals": [{"name": "STAG 1"}]})";
            continue;
        }
        // Half a file loses its closing brackets, so it fails as invalid JSON rather than on a
        // single field.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }
    return dir;
}

std::vector<int> everyLevel() {
    std::vector<int> all;
    for (int i = 0; i < kLevelCount; ++i) all.push_back(i);
    return all;
}

}  // namespace

// One faulty level file takes only its own level out: the others load and play, the level select
// says it is unavailable and will not choose it, and a stale choice of it plays the next level.
TEST(MenuAndBrokenLevel, OnlyTheFaultyLevelIsUnavailable) {
    gametest::GameWorld world;
    const std::string folder = levelsWithBroken({3}).string();
    GameplayScene::Settings settings;
    // Menu and level scene get the same folder; otherwise the level select would judge different
    // files from the ones the level scene loads.
    settings.levelFolder = folder;
    MainMenuScene::Settings menuSettings;
    menuSettings.levelFolder = folder;
    world.rt.addScene(MainMenuScene::builder(menuSettings));
    world.rt.addScene(GameplayScene::builder(settings));
    // Capturing starts before the menu loads, so errors logged while it is built are caught too.
    engine::LogCapture log;
    ASSERT_TRUE(world.rt.loadSceneNow(0));
    world.frames(1);
    MainMenue& menu = *MainMenue::instance();
    // Finds a level's label by going up from its lock to the button and down to the text. Level
    // index 3 looks for "Level 4 Label", as names count from one. A label that is not found gives
    // "(none)", which fails the comparison with a readable value.
    const auto label = [&](int level) {
        const std::string number = std::to_string(level + 1);
        const engine::Transform* button = menu.LevelLocks[static_cast<size_t>(level)]->transform().parent();
        const engine::Transform* text = button->find("Level " + number + " Label");
        return text ? text->entity().getComponent<engine::Text>()->text : std::string("(none)");
    };
    EXPECT_EQ(label(3), "Unavailable");
    EXPECT_EQ(label(2), "Level 3");
    // Choosing a sound level first gives the stored choice a known value, so the refusal of level
    // 3 shows as a 2 that has not moved.
    menu.LevelsFunc(2);
    ASSERT_EQ(Prefs::getInt("SelectLevel"), 2);
    menu.LevelsFunc(3);
    EXPECT_EQ(Prefs::getInt("SelectLevel"), 2) << "not chosen";
    EXPECT_FALSE(menu.PlayButton->activeSelf());
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Error, "level_03.json: level 3: animals[0].tag: missing"));

    for (const auto& [chosen, played] : {std::pair{0, 0}, std::pair{3, 4}}) {
        // Written straight to the store because LevelsFunc would refuse level 3; this stands for a
        // choice saved while the file was still sound. Choice 0 must play as it is, and choice 3
        // must move on to 4.
        Prefs::setInt("SelectLevel", chosen);
        ASSERT_TRUE(world.rt.loadSceneNow(1)) << chosen;
        world.frames(2);
        // The stored choice is corrected as well, so it names the level that is really played.
        EXPECT_EQ(Prefs::getInt("SelectLevel"), played);
        const engine::Entity* level = world.rt.find("Level " + std::to_string(played));
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->activeSelf()) << "level " << played << " is played";
        EXPECT_GT(world.rt.findObjectsOfType<CharacterDamage>().size(), 0u) << "with its deer";
    }
}

// With no level file sound there is nothing to play: the loading screen says which file, level
// and field, offers the way back, the log has it, and the store is as it was before the load.
TEST(MenuAndBrokenLevel, TheLoadingScreenShowsTheFaultWithAWayBackAndNothingIsSaved) {
    gametest::GameWorld world;
    GameplayScene::Settings settings;
    settings.levelFolder = levelsWithBroken(everyLevel()).string();
    // The menu is not given the broken folder, only the level scene is. Level 0 can therefore
    // still be chosen, and the fault first appears during the load.
    world.rt.addScene(MainMenuScene::builder({}));
    world.rt.addScene(GameplayScene::builder(settings));
    ASSERT_TRUE(world.rt.loadSceneNow(0));
    world.frames(1);
    MainMenue& menu = *MainMenue::instance();
    // A value set by hand before the snapshot, so a load that reset the progress would be noticed.
    Prefs::setInt("LevelCompletes", 5);
    menu.LevelsFunc(0);
    const char* kept[] = {"PlayerCoins",   "LevelCompletes", "CurrentWeapon",
                          "M1911",         "Shotgun",        "AutomaticFiringbool",
                          "MusicValue",    "SoundValue",     "GameSensitivityFinal",
                          "PlaymodeStore", "SelectLevel"};
    std::vector<bool> had;
    std::vector<std::string> before;
    for (const char* key : kept) {
        // Whether a key exists is kept apart from its value, since a key that was never set also
        // reads as some default. The snapshot comes after LevelsFunc, so the choice of level 0
        // belongs to the state that must survive.
        had.push_back(Prefs::hasKey(key));
        before.push_back(std::to_string(Prefs::getInt(key)) + "/" + std::to_string(Prefs::getFloat(key)) +
                         "/" + Prefs::getString(key));
    }

    engine::LogCapture log;
    menu.PlayFunc("LevelManagerPanelPlay");
    // The active scene is not expected to change here, so the wait ends when the back button
    // appears, with the same limit as in untilScene.
    for (int i = 0; i < 3000 && !menu.LoadingBackButton->activeSelf(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.frames(1);
    }
    // A few more frames give a late scene change or a late write the chance to show before the
    // checks.
    world.frames(3);
    EXPECT_EQ(world.rt.activeSceneIndex(), 0) << "the menu stays";
    EXPECT_TRUE(menu.LoadingPanel->activeSelf());
    ASSERT_TRUE(menu.LoadingBackButton->activeSelf());
    ASSERT_TRUE(menu.LoadingErrorText->entity().activeSelf());
    const std::string shown = menu.LoadingErrorText->text;
    // The screen names the chosen level's file, cut in half and so not valid JSON. The byte
    // position is left out of the comparison because it depends on the length of the real file.
    EXPECT_NE(shown.find("level_00.json: level 0: (file): not valid JSON at byte "), std::string::npos) << shown;
    EXPECT_TRUE(
        log.containsFragment(engine::LogLevel::Error, "level_03.json: level 3: animals[0].tag: missing"));
    for (size_t k = 0; k < std::size(kept); ++k) {
        EXPECT_EQ(Prefs::hasKey(kept[k]), had[k]) << kept[k];
        EXPECT_EQ(std::to_string(Prefs::getInt(kept[k])) + "/" + std::to_string(Prefs::getFloat(kept[k])) +
                      "/" + Prefs::getString(kept[k]),
                  before[k])
            << kept[k];
    }

    // The way back ends on the level select, where the load was started, and not on the main
    // panel.
    ASSERT_TRUE(menu.LoadingBackButton->getComponent<engine::Button>()->press());
    EXPECT_FALSE(menu.LoadingPanel->activeSelf());
    EXPECT_TRUE(menu.LevelManagerPanel->activeSelf());
}
