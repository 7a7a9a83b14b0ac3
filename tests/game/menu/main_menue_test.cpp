// The menu's start, its per-frame work, the moves between panels, quitting, links and coins.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "tests/game/menu/menu_fixture.h"

using engine::Prefs;

namespace {

using Names = std::set<std::string>;

// The fixture empties the preference store, so what is checked here comes from the defaults of a
// single start. The balance has to agree in three places: the Coins field, the saved key and each
// coin text.
TEST(MainMenueStart, AFreshInstallStartsWith200CoinsThePistolOwnedAndEquippedAndSensitivityOne) {
    MenuFixture f;
    MainMenue& m = f.start();
    EXPECT_EQ(m.Coins, 200);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 200);
    for (const auto& text : m.CoinsText) EXPECT_EQ(text->text, "200");
    EXPECT_EQ(Prefs::getInt("M1911"), 1);
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "M1911");
    EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), 1.0f);
    // Read with its default, not written: the keys a first start writes are the ones above.
    EXPECT_TRUE(m.AutomaticFiringToggle->isOn());
    EXPECT_FALSE(Prefs::hasKey("AutomaticFiringbool"));
    EXPECT_FALSE(Prefs::hasKey("MusicValue"));
    EXPECT_FLOAT_EQ(m.SoundMusicAudioSource[0]->volume(), 0.0f);
    EXPECT_FLOAT_EQ(m.SoundMusicAudioSource[1]->volume(), 0.0f);
    EXPECT_EQ(f.shownPanels(), Names{"MainPanel"});
    EXPECT_TRUE(m.PlayButton->activeSelf());
    // These buttons follow ownership, not what is equipped: index 0 is hidden because the pistol
    // is owned, index 1 stays up for a weapon not yet bought.
    EXPECT_FALSE(m.UnEquipeButtons[0]->activeSelf());
    EXPECT_TRUE(m.UnEquipeButtons[1]->activeSelf());
    EXPECT_EQ(f.rt.time().timeScale, 1.0f);
}

// A saved balance of 0 is treated like a missing one. Here 300 coins less 300 for the shotgun
// leaves 0, and the next start pays out 200 again. The preferences outlive that start because only
// the fixture's constructor clears them.
TEST(MainMenueStart, ABalanceSpentToExactlyZeroIsBackTo200AtTheNextStart) {
    MenuFixture f;
    Prefs::setInt("PlayerCoins", 300);
    MainMenue& m = f.start();
    m.StoreBuyingFunc(1);  // the shotgun, 300 coins
    m.StoreBuyingFunc(3);
    ASSERT_EQ(Prefs::getInt("Shotgun"), 1);
    ASSERT_EQ(Prefs::getInt("PlayerCoins"), 0);
    EXPECT_EQ(f.start().Coins, 200);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 200);
    // The second start replaced the scene that m belonged to, so the menu has to be fetched anew
    // instead of read through m.
    EXPECT_EQ(f.menu().CoinsText[0]->text, "200");
}

TEST(MainMenueStart, LowSensitivitiesAreRaisedToOneAndOthersKept) {
    struct Case {
        float saved, expected;
    };
    // 0.5 is still raised and 0.51 is kept, so the limit is 0.5 inclusive. A saved 0.5 therefore
    // ends up higher than a saved 0.51.
    for (const Case c :
         {Case{0.0f, 1.0f}, Case{0.3f, 1.0f}, Case{0.5f, 1.0f}, Case{0.51f, 0.51f}, Case{4.0f, 4.0f}}) {
        MenuFixture f;
        Prefs::setFloat("GameSensitivityFinal", c.saved);
        f.start();
        EXPECT_FLOAT_EQ(Prefs::getFloat("GameSensitivityFinal"), c.expected) << c.saved;
        EXPECT_FLOAT_EQ(f.menu().SensitivitySlider->value(), c.expected) << c.saved;
    }
}

// PlaymodeStore is a one-shot request: the start that finds it at 1 shows the store and resets it
// to 0. Without the reset, later starts would land in the store too.
TEST(MainMenueStart, PlaymodeStoreOpensTheStoreOnceAndTheNextStartIsOnTheMainPanel) {
    MenuFixture f;
    Prefs::setInt("PlaymodeStore", 1);
    f.start();
    EXPECT_EQ(f.shownPanels(), Names{"StorePanel"});
    EXPECT_EQ(Prefs::getInt("PlaymodeStore"), 0);
    f.start();
    EXPECT_EQ(f.shownPanels(), Names{"MainPanel"});
}

TEST(MainMenueStart, EveryStartEquipsThePistolAgainAndKeepsWhatWasBought) {
    MenuFixture f;
    Prefs::setInt("PlayerCoins", 900);
    Prefs::setInt("AK47", 1);
    Prefs::setString("CurrentWeapon", "AK47");
    MainMenue& m = f.start();
    EXPECT_EQ(m.Coins, 900);
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "M1911");
    // Index 3 is hidden although AK47 is no longer equipped, because it is still owned; index 2,
    // never bought here, stays shown.
    EXPECT_FALSE(m.UnEquipeButtons[3]->activeSelf());
    EXPECT_TRUE(m.UnEquipeButtons[2]->activeSelf());
}

// start() already runs one frame, so 1/60 s is gone before the first check. With the 59 further
// frames that makes 60, one second, taking 10 down to 9; the wider tolerance there allows for
// accumulated rounding.
TEST(MainMenueFrame, TheDelayCountdownFallsByTheFrameTimeAndIsSavedEveryFrame) {
    MenuFixture f;
    Prefs::setFloat("DelayTime", 10.0f);
    f.start();
    const float afterStart = Prefs::getFloat("DelayTime");
    EXPECT_NEAR(afterStart, 10.0f - MenuFixture::kFrame, 1e-5f);
    f.step(59);
    EXPECT_NEAR(Prefs::getFloat("DelayTime"), 9.0f, 1e-4f);
}

TEST(MainMenueFrame, TheBackKeyAsksToQuitOnlyFromTheMainPanelWithoutSettings) {
    struct Case {
        const char* name;
        std::vector<MenuFixture::Panel> shown;
        bool asks;
    };
    const Case cases[] = {
        {"main", {&MainMenue::MainPanel}, true},
        {"settings over main", {&MainMenue::MainPanel, &MainMenue::SettingPanel}, false},
        {"vault", {&MainMenue::VaultPanel}, false},
        {"store", {&MainMenue::StorePanel}, false},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        f.start();
        // A start leaves the main panel up, so it is cleared first; otherwise the vault and store
        // cases would run with the main panel showing as well.
        f.showOnly({});
        for (auto p : c.shown) (f.menu().*p)->setActive(true);
        f.input->devices().pressKey(engine::Key::Escape);
        f.step();
        EXPECT_EQ(f.shown(&MainMenue::QuitPanel), c.asks) << c.name;
        // Held down is not a new press.
        f.showOnly({&MainMenue::MainPanel});
        // Escape was never released, and the main panel alone is the state in which a fresh press
        // would ask. A quit dialog after this frame could only come from the held key.
        f.step();
        EXPECT_FALSE(f.shown(&MainMenue::QuitPanel)) << c.name;
    }
}

struct MoveCase {
    const char* operation;
    const char* index;
    std::vector<MenuFixture::Panel> before;
    Names after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in MoveCase's namespace.
// It makes a failing row read like PlayFunc(MainPanelPlay) instead of a dump of bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.operation << "(" << c.index << ")";
}

class PanelMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PanelMoveTest, ClicksOnceAndShowsThePanelsOfItsRow) {
    const MoveCase& c = GetParam();
    MenuFixture f;
    f.start();
    f.showOnly({});
    for (auto p : c.before) (f.menu().*p)->setActive(true);
    // Game time is stopped and no frame is stepped after the call, so the panels must change, and
    // the click must start, within the call itself.
    f.rt.setTimeScale(0);
    const int clicks = f.clicksDuring([&] { f.menu().callOperation(c.operation, std::string(c.index)); });
    // Rows with an unknown index, such as SomethingElse or NoSuchBack, expect the click too: the
    // sound does not depend on a move taking place.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.shownPanels(), c.after);
}

using M = MainMenue;
// Some moves close more than the panel they are named after: VaultPanelPlay also closes the store,
// and VaultPanelBack closes both the level manager and the store. SettingPanelBack closes only the
// settings, and only over the level manager, main or store panel.
INSTANTIATE_TEST_SUITE_P(
    Rows, PanelMoveTest,
    ::testing::Values(
        MoveCase{"PlayFunc", "MainPanelPlay", {&M::MainPanel}, {"VaultPanel"}},
        MoveCase{"PlayFunc", "StorePanelPlay", {&M::StorePanel}, {"LevelManagerPanel"}},
        MoveCase{"PlayFunc", "VaultPanelPlay", {&M::VaultPanel, &M::StorePanel}, {"LevelManagerPanel"}},
        MoveCase{"PlayFunc", "SomethingElse", {&M::MainPanel}, {"MainPanel"}},
        MoveCase{"BackFunc", "LevelManagerBack", {&M::LevelManagerPanel}, {"MainPanel"}},
        MoveCase{
            "BackFunc", "SettingPanelBack", {&M::LevelManagerPanel, &M::SettingPanel}, {"LevelManagerPanel"}},
        MoveCase{"BackFunc", "SettingPanelBack", {&M::MainPanel, &M::SettingPanel}, {"MainPanel"}},
        MoveCase{"BackFunc", "SettingPanelBack", {&M::StorePanel, &M::SettingPanel}, {"StorePanel"}},
        // Nothing underneath that it may return to: the settings stay.
        MoveCase{"BackFunc",
                 "SettingPanelBack",
                 {&M::VaultPanel, &M::SettingPanel},
                 {"VaultPanel", "SettingPanel"}},
        MoveCase{"BackFunc", "VaultPanelBack", {&M::LevelManagerPanel, &M::StorePanel}, {"VaultPanel"}},
        MoveCase{"BackFunc", "DonotEnoughCoinsPanelBack", {&M::DonotEnoughCoinsPanel}, {"StorePanel"}},
        MoveCase{"BackFunc", "MainPanelBack", {&M::VaultPanel}, {"MainPanel"}},
        MoveCase{"BackFunc", "UnEquipedPanelBack", {&M::VaultPanel, &M::UnEquipedPanel}, {"VaultPanel"}},
        MoveCase{"BackFunc", "StorePanelBack", {&M::StorePanel}, {"VaultPanel"}},
        MoveCase{"BackFunc", "NoSuchBack", {&M::StorePanel}, {"StorePanel"}}));

TEST(MainMenueMoves, PlayFromTheMainPanelStartsTimeAgain) {
    MenuFixture f;
    f.start();
    // A start leaves the scale at 1, so without this line the check would pass even if the button
    // did nothing to time.
    f.rt.setTimeScale(0);
    ASSERT_TRUE(f.press("MainPanel/Play Button"));
    EXPECT_EQ(f.rt.time().timeScale, 1.0f);
}

// Coins is assigned directly, without saving, so each new amount shows which step wrote the
// preference: 640 on opening the dialog, 650 on a call whose index matches no choice, 660 on Yes.
TEST(MainMenueQuit, TheDialogOpensAndClosesAndYesEndsTheApplicationWithTheBalanceSaved) {
    MenuFixture f;
    MainMenue& m = f.start();
    m.Coins = 640;
    ASSERT_TRUE(f.press("MainPanel/Quit Button"));
    EXPECT_EQ(f.shownPanels(), Names{"QuitPanel"});
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 640);
    ASSERT_TRUE(f.press("QuitPanel/QuitPanel Box/No Button"));
    EXPECT_EQ(f.shownPanels(), Names{"MainPanel"});
    m.Coins = 650;
    m.QuitFunc(7);
    EXPECT_EQ(f.shownPanels(), Names{"MainPanel"});
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 650);
    EXPECT_FALSE(f.platform->quitRequested());

    ASSERT_TRUE(f.press("MainPanel/Quit Button"));
    m.Coins = 660;
    ASSERT_TRUE(f.press("QuitPanel/QuitPanel Box/Yes Button"));
    EXPECT_TRUE(f.platform->quitRequested());
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), 660);
}

TEST(MainMenueLinks, RateMoreGamesAndTheAdvertisementOpenTheConfiguredAddresses) {
    MainMenuScene::Settings s;
    s.links.storePage = "market://details?id=test.game";
    s.links.developerPage = "https://example.com/dev";
    s.links.advertisement = "https://example.com/ad";
    MenuFixture f(s);
    f.start();
    int clicks = f.clicksDuring([&] {
        f.press("MainPanel/Rate Us Button");
        f.press("MainPanel/More Games Button");
    });
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(f.clicksDuring([&] { f.press("MainPanel/Featured Button"); }), 0);
    EXPECT_EQ(f.platform->openedUrls(),
              (std::vector<std::string>{"market://details?id=test.game", "https://example.com/dev",
                                        "https://example.com/ad"}));
}

// A refusal shows in two ways: the platform is given no address, and exactly one error is logged.
TEST(MainMenueLinks, AnAddressOfAnotherSchemeIsRefusedNotOpened) {
    MenuFixture f;
    f.start();
    engine::LogCapture log;
    f.menu().AdvertismentButton("javascript:alert(1)");
    EXPECT_TRUE(f.platform->openedUrls().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST(MainMenueRewarded, WithoutANetworkTheErrorDialogShowsAndOkClosesIt) {
    MenuFixture f;
    f.start();
    f.platform->setReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(f.press("MainPanel/Free Coins Button"));
    EXPECT_TRUE(f.shown(&MainMenue::NetworkError));
    // 150 frames are 2.5 s, the same wait that takes the ads past their first loads in the next
    // test, so a missing overlay is not merely a late one.
    f.step(150);
    EXPECT_FALSE(f.ads->overlay().has_value());
    ASSERT_TRUE(f.press("NetworkError/NetworkError Box/OK Button"));
    EXPECT_FALSE(f.shown(&MainMenue::NetworkError));
}

// Each kind of connection gets its own fixture, so the balance starts from the default 200 both
// times and 200 + 100 gives 300.
TEST(MainMenueRewarded, OnANetworkAVideoWatchedToTheEndPays100IntoTheShownAndSavedBalance) {
    for (auto reach : {engine::NetworkReachability::ViaCarrierDataNetwork,
                       engine::NetworkReachability::ViaLocalAreaNetwork}) {
        MenuFixture f;
        f.start();
        f.platform->setReachability(reach);
        f.step(150);  // past the splash screen and the first loads
        ASSERT_TRUE(f.press("MainPanel/Free Coins Button"));
        EXPECT_FALSE(f.shown(&MainMenue::NetworkError));
        f.step();
        ASSERT_TRUE(f.ads->overlay().has_value());
        f.step(60 * 40);  // the video plays to its end
        EXPECT_EQ(f.menu().Coins, 300);
        EXPECT_EQ(f.menu().CoinsText[0]->text, "300");
        EXPECT_EQ(Prefs::getInt("PlayerCoins"), 300);
    }
}

TEST(MainMenueInstance, AMenuBuiltAgainTakesOverFromTheOneDestroyedWithItsScene) {
    MenuFixture f;
    f.start();
    f.rt.loadSceneNow(0);
    // No frame has run since the load, so the new menu must have registered itself while the scene
    // was being built, not in its start.
    ASSERT_NE(MainMenue::instance(), nullptr);
    EXPECT_EQ(MainMenue::instance(), f.rt.find("Menu Manager")->getComponent<MainMenue>());
    // The ad manager made by the first build survives; the second build's copy removed itself.
    f.step();
    EXPECT_EQ(f.rt.findObjectsOfType<AdsManager>().size(), 1u);
}

}  // namespace
