/*
 * Runs the main menu's start-up, its per-frame upkeep and the moves between panels. The moves are
 * data: PlayFunc, BackFunc and QuitFunc search tables of rows and apply the matching steps through
 * show, which ignores empty handles. The balance is held both in Coins and under "PlayerCoins";
 * QuitFunc and CoinsTextFunc write the field over the saved figure, so Coins must be current
 * before either runs. onWake starts following balance changes, and onStart then seeds, loads and
 * displays the balance.
 */
#include "game/menu/main_menue.h"

#include <string_view>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/data/coin_figures.h"

using engine::Prefs;

namespace {

using Panel = MainMenue::Object MainMenue::*;

// One panel switched on or off. The panel is a pointer to member, so the static tables hold no
// entity and work for whichever menu object applies them.
struct PanelStep {
    Panel panel;
    bool show;
};

// A forward move: the panels it shows and hides, in order.
struct PlayRow {
    std::string_view index;
    std::vector<PanelStep> steps;
    bool timeScaleOne;
};

// A backward move, carried out when its condition panel (if any) is shown as the row is reached.
struct BackRow {
    std::string_view index;
    // Null means the row applies unconditionally.
    Panel condition;
    std::vector<PanelStep> steps;
};

const std::vector<PlayRow>& playRows() {
    static const std::vector<PlayRow> rows = {
        {"MainPanelPlay", {{&MainMenue::VaultPanel, true}, {&MainMenue::MainPanel, false}}, true},
        {"StorePanelPlay", {{&MainMenue::LevelManagerPanel, true}, {&MainMenue::StorePanel, false}}, false},
        {"VaultPanelPlay",
         {{&MainMenue::LevelManagerPanel, true},
          {&MainMenue::StorePanel, false},
          {&MainMenue::VaultPanel, false}},
         true},
    };
    return rows;
}

const std::vector<BackRow>& backRows() {
    // The three SettingPanelBack rows each re-show the panel their condition has just found shown,
    // so their real effect is to hide the settings. With the main panel shown, for example, only
    // the second of them runs.
    static const std::vector<BackRow> rows = {
        {"LevelManagerBack",
         nullptr,
         {{&MainMenue::MainPanel, true}, {&MainMenue::LevelManagerPanel, false}}},
        {"SettingPanelBack",
         &MainMenue::LevelManagerPanel,
         {{&MainMenue::LevelManagerPanel, true}, {&MainMenue::SettingPanel, false}}},
        {"SettingPanelBack",
         &MainMenue::MainPanel,
         {{&MainMenue::MainPanel, true}, {&MainMenue::SettingPanel, false}}},
        {"SettingPanelBack",
         &MainMenue::StorePanel,
         {{&MainMenue::StorePanel, true}, {&MainMenue::SettingPanel, false}}},
        {"VaultPanelBack",
         nullptr,
         {{&MainMenue::VaultPanel, true},
          {&MainMenue::LevelManagerPanel, false},
          {&MainMenue::StorePanel, false}}},
        {"DonotEnoughCoinsPanelBack",
         nullptr,
         {{&MainMenue::DonotEnoughCoinsPanel, false}, {&MainMenue::StorePanel, true}}},
        {"MainPanelBack", nullptr, {{&MainMenue::MainPanel, true}, {&MainMenue::VaultPanel, false}}},
        {"UnEquipedPanelBack", nullptr, {{&MainMenue::UnEquipedPanel, false}}},
        {"StorePanelBack", nullptr, {{&MainMenue::VaultPanel, true}, {&MainMenue::StorePanel, false}}},
    };
    return rows;
}

// The quit dialog's moves; 3 ends the application instead.
struct QuitRow {
    int q;
    std::vector<PanelStep> steps;
};

const std::vector<QuitRow>& quitRows() {
    static const std::vector<QuitRow> rows = {
        {1, {{&MainMenue::QuitPanel, true}, {&MainMenue::MainPanel, false}}},
        {2, {{&MainMenue::QuitPanel, false}, {&MainMenue::MainPanel, true}}},
    };
    return rows;
}

constexpr int kQuitApplication = 3;

}  // namespace

engine::Handle<MainMenue> MainMenue::instance_;

MainMenue* MainMenue::instance() {
    return instance_.get();
}

// The strings are the operation names, separate from the C++ names; changing one breaks whatever
// calls the operation by it.
void MainMenue::describe(engine::OperationTable& ops) {
    ops.add("PlayFunc", &MainMenue::PlayFunc);
    ops.add("BackFunc", &MainMenue::BackFunc);
    ops.add("QuitFunc", &MainMenue::QuitFunc);
    ops.add("RateUsFunc", &MainMenue::RateUsFunc);
    ops.add("MoreGamesFunc", &MainMenue::MoreGamesFunc);
    ops.add("AdvertismentButton", &MainMenue::AdvertismentButton);
    ops.add("ShowVantorVideoAsRewarded", &MainMenue::ShowVantorVideoAsRewarded);
    ops.add("OkNetworkErroFunc", &MainMenue::OkNetworkErroFunc);
    ops.add("CoinsTextFunc", &MainMenue::CoinsTextFunc);
    ops.add("StoreBuyingFunc", &MainMenue::StoreBuyingFunc);
    ops.add("WeaponBuyFunc", &MainMenue::WeaponBuyFunc);
    ops.add("EquipedWeaponsFunc", &MainMenue::EquipedWeaponsFunc);
    ops.add("UnEquipedWeaponsFunc", &MainMenue::UnEquipedWeaponsFunc);
    ops.add("StoreUnEquipedPanelFunc", &MainMenue::StoreUnEquipedPanelFunc);
    ops.add("StorePanelFunc", &MainMenue::StorePanelFunc);
    ops.add("VaultFunc", &MainMenue::VaultFunc);
    ops.add("DefaulPlayerWeapon", &MainMenue::DefaulPlayerWeapon);
    ops.add("WeaponsInHand", &MainMenue::WeaponsInHand);
    ops.add("LevelsFunc", &MainMenue::LevelsFunc);
    ops.add("LevelLockFunc", &MainMenue::LevelLockFunc);
    ops.add("LoadingBackFunc", &MainMenue::LoadingBackFunc);
    ops.add("OnLevelUnLock", &MainMenue::OnLevelUnLock);
    ops.add("AsynchronousLoad", &MainMenue::AsynchronousLoad);
    ops.add("SettingPanelFunc", &MainMenue::SettingPanelFunc);
    ops.add("DefaultSliderValues", &MainMenue::DefaultSliderValues);
    ops.add("AutomaticFiringToggleFunc", &MainMenue::AutomaticFiringToggleFunc);
    ops.add("ResetFunc", &MainMenue::ResetFunc);
}

// An empty handle counts as not shown, so conditions on a panel the scene left unset fail quietly.
bool MainMenue::shown(const Object& panel) {
    return panel && panel->activeSelf();
}

void MainMenue::show(const Object& panel, bool on) {
    if (panel) panel->setActive(on);
}

// Index 1 is read from both lists, so each needs at least two entries; with fewer the click is
// silent.
void MainMenue::click() {
    if (SoundMusicAudioSource.size() < 2 || SoundMusicAudioClip.size() < 2) return;
    if (engine::AudioSource* effects = SoundMusicAudioSource[1].get())
        effects->playOneShot(SoundMusicAudioClip[1]);
}

// The first live menu keeps the instance; a later one takes it only if the handle has become
// empty. The callback sets Coins before CoinsTextFunc, which saves that field as well as showing
// it.
void MainMenue::onWake() {
    if (!instance_) instance_ = this;
    coinHolder_.follow([this](int figure) {
        Coins = figure;
        CoinsTextFunc();
    });
}

void MainMenue::onStart() {
    show(PlayButton, false);
    delayInVantorRewarded = Prefs::getFloat("DelayTime");
    // A balance of exactly 0 counts as a first start.
    if (CoinBalance::stored() == 0) Coins = CoinBalance::add(CoinFigures::kSeed);
    // Has to precede WeaponsInHand, which puts the saved sensitivity on its slider. A saved 0.3
    // becomes 1.0, while 0.6 is kept.
    if (Prefs::getFloat("GameSensitivityFinal") <= 0.5f) Prefs::setFloat("GameSensitivityFinal", 1.0f);
    runtime().setTimeScale(1);
    // Marks the starter weapon as owned, which the ownership pass inside WeaponsInHand then reads.
    DefaulPlayerWeapon();
    // Loads Coins from the store, so it must come before CoinsTextFunc; the other way round, a
    // stale field could overwrite the saved balance.
    WeaponsInHand();
    CoinsTextFunc();
    // The gameplay scene's vault sends the player here to buy a weapon: open on the store once.
    if (Prefs::getInt("PlaymodeStore") == 1) {
        show(StorePanel, true);
        show(MainPanel, false);
        Prefs::setInt("PlaymodeStore", 0);
    }
}

void MainMenue::onFrame() {
    // Not clamped: the countdown carries on below zero.
    delayInVantorRewarded -= time().deltaTime;
    Prefs::setFloat("DelayTime", delayInVantorRewarded);
    openEveryLevelOnceFarEnough();
    // Settings are polled while their panel is shown, so slider moves take effect without a
    // handler of their own.
    if (shown(SettingPanel)) applyAndSaveSettings();
    const engine::InputSystem* input = runtime().getSystem<engine::InputSystem>();
    // QuitFunc(1) hides the main panel, so this test fails on later frames until that panel is
    // shown again.
    if (shown(MainPanel) && !shown(SettingPanel) && input && input->devices().backKeyDown()) QuitFunc(1);
}

// Starting a level is handled before the table because it also loads a scene. An Index that
// matches no row only plays the click.
void MainMenue::PlayFunc(std::string Index) {
    click();
    if (Index == "LevelManagerPanelPlay") {
        startLevel();
        return;
    }
    for (const PlayRow& row : playRows()) {
        if (row.index != Index) continue;
        if (row.timeScaleOne) runtime().setTimeScale(1);
        for (const PanelStep& s : row.steps) show(this->*s.panel, s.show);
    }
}

void MainMenue::BackFunc(std::string Index) {
    click();
    for (const BackRow& row : backRows()) {
        // The condition is tested when its row is reached, so steps of an earlier matching row can
        // affect it; row order matters.
        if (row.index != Index || (row.condition && !shown(this->*row.condition))) continue;
        for (const PanelStep& s : row.steps) show(this->*s.panel, s.show);
    }
}

// The balance is saved for every q, before the application can end. An unknown q matches no row
// and moves no panel.
void MainMenue::QuitFunc(int q) {
    click();
    Prefs::setInt("PlayerCoins", Coins);
    if (q == kQuitApplication) {
        if (auto* platform = runtime().getSystem<engine::Platform>()) {
            platform->quit();
        } else {
            engine::Log::error("MainMenue: the runtime has no Platform; the application cannot quit");
        }
        return;
    }
    for (const QuitRow& row : quitRows()) {
        if (row.q != q) continue;
        for (const PanelStep& s : row.steps) show(this->*s.panel, s.show);
    }
}

void MainMenue::openAddress(const std::string& address) {
    if (auto* platform = runtime().getSystem<engine::Platform>()) {
        platform->openUrl(address);
    } else {
        engine::Log::error("MainMenue: the runtime has no Platform; nothing opens");
    }
}

void MainMenue::RateUsFunc() {
    openAddress(storePageAddress);
    click();
}

void MainMenue::MoreGamesFunc() {
    click();
    openAddress(developerPageAddress);
}

void MainMenue::AdvertismentButton(std::string URL) {
    openAddress(URL);
}

// A missing Platform counts as offline and brings up the network error panel. The balance is not
// changed here; this only asks the ad manager for a video.
void MainMenue::ShowVantorVideoAsRewarded() {
    const auto* platform = runtime().getSystem<engine::Platform>();
    const bool online = platform && platform->reachability() != engine::NetworkReachability::NotReachable;
    if (!online) {
        show(NetworkError, true);
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowAdmobRewardedOrVantorRewardedOrStartAppRewarded();
    } else {
        engine::Log::error("MainMenue: no ad manager; no rewarded video");
    }
}

void MainMenue::OkNetworkErroFunc() {
    show(NetworkError, false);
}

// Also runs as part of the balance callback set in onWake. The save happens even when there are no
// texts to update.
void MainMenue::CoinsTextFunc() {
    const std::string text = engine::NumberFormat::integer(Coins);
    for (const Ref<engine::Text>& t : CoinsText) {
        if (t) t->text = text;
    }
    Prefs::setInt("PlayerCoins", Coins);
}
