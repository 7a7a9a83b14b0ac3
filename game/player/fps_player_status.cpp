// The level status and outcome half of the player: targets and remaining counts, coins, the
// end-of-level and pause panels and their buttons, the pause inputs.

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "framework/hud/level_fade.h"
#include "framework/hud/pause_menu.h"
#include "framework/player/fps_walker.h"
#include "framework/player/mouse_look.h"
#include "game/ads/ads_manager.h"
#include "game/data/coin_figures.h"
#include "game/data/selected_level.h"
#include "game/data/weapon_catalogue.h"
#include "game/player/fps_player.h"
#include "game/weapons/input_control.h"
#include "game/weapons/weapon_behavior.h"

using engine::Prefs;

namespace {

/// Ad requests go to the one ad manager; a fixture without one shows none.
void requestAd(void (AdsManager::*show)()) {
    // Taking the request as a member pointer keeps the null test in one place, so callers just
    // name the kind of ad.
    if (AdsManager* ads = AdsManager::Instance()) (ads->*show)();
}

template <class T>
T* entry(const std::vector<engine::Handle<T>>& list, size_t i) {
    // A list that is too short and a slot that is unset both give null, so callers test one
    // pointer.
    return i < list.size() ? list[i].get() : nullptr;
}

void setActive(const engine::Handle<engine::Entity>& e, bool on) {
    if (e) e->setActive(on);
}

bool isActive(const engine::Handle<engine::Entity>& e) {
    return e && e->activeSelf();
}

}  // namespace

// Freezes the running level's current count as its total. Called after that count has dropped, it
// would record the smaller figure.
void FPSPlayer::enemiesByLevel() {
    const int level = SelectedLevel::index();
    TotalEnemies.at(level) = currentEnemies.at(level);
}

void FPSPlayer::CurrentStatusOfGame() {
    // A weapon's owned flag is saved under its name; the vault covers follow the slots.
    for (size_t i = 0; i < WeaponCatalogue::kWeapons.size(); ++i) {
        // The button list may be shorter than the catalogue, so slots without a cover are skipped.
        // Covers are only hidden here, never shown again.
        if (Prefs::getInt(WeaponCatalogue::kWeapons[i].name) == 1 && i < UnEquipeButtons.size())
            setActive(UnEquipeButtons[i], false);
    }
    // Shows the stored balance first; the callback below then passes later figures through the
    // same showCoins, so the field and the label change together.
    showCoins(CoinBalance::stored());
    coinHolder_.follow([this](int figure) { showCoins(figure); });
    WinMissions = Prefs::getInt("LevelCompletes");

    const float sound = Prefs::getFloat("SoundValue");
    // Emptied first, so a second call does not list the same sources twice.
    allAudioSources.clear();
    if (FPSWeaponObj) {
        for (engine::AudioSource* s : FPSWeaponObj->getComponentsInChildren<engine::AudioSource>(true)) {
            allAudioSources.emplace_back(s);
            s->setVolume(sound);
        }
    }
    if (SoundSlider) SoundSlider->setValue(sound);

    if (engine::AudioSource* musicSource = entry(SoundMusicAudioSource, 0)) {
        musicSource->setVolume(Prefs::getFloat("MusicValue"));
        // The slider is set from the volume the source reports, and is left alone when there is no
        // music source.
        if (MusicSlider) MusicSlider->setValue(musicSource->volume());
    }

    const float sensitivity = Prefs::getFloat("GameSensitivityFinal");
    if (FPSCameraInstance) {
        if (auto* look = FPSCameraInstance->getComponent<fw::MouseLook>()) look->sensitivity = sensitivity;
    }
    if (SensitivitySlider) SensitivitySlider->setValue(sensitivity);

    invoke("AutomaticFiringPlayerPref", 1);
}

void FPSPlayer::MissionCompleteFunc() {
    stopMusic();
    setActive(MissionCompletePanel, true);
    const int completes = Prefs::getInt("LevelCompletes");
    // Only finishing the first uncompleted level advances progress and pays. With LevelCompletes
    // at 3, winning level index 3 stores 4 and adds the reward; replaying index 2, or index 3
    // again, does neither.
    if (SelectedLevel::index() == completes) {
        Prefs::setInt("LevelCompletes", completes + 1);
        CoinBalance::add(CoinFigures::kCompletion);
    }
    invoke("TimeStop", 0);
    // A win reported while the game over panel is up still counts above, but asks for no ads.
    if (!isActive(GameOverPanelInstace)) {
        requestAd(&AdsManager::ShowVantorOrInterstitialAd);
        requestAd(&AdsManager::ShowBannerAtTopCenter);
    }
}

void FPSPlayer::GameOverFunc() {
    stopMusic();
    // Tested before the panel is shown below; the other way round the test would always fail and
    // no ad would be requested. A repeated call finds the panel up and asks for none.
    if (!isActive(GameOverPanelInstace)) {
        requestAd(&AdsManager::ShowInterstitialOrVantorAd);
        requestAd(&AdsManager::ShowBannerAtTopCenter);
    }
    setActive(GameOverPanelInstace, true);
    runtime().setTimeScale(0);
}

void FPSPlayer::showCoins(int figure) {
    PlayerCoins = figure;
    if (PlayerCoinsText) PlayerCoinsText->text = std::to_string(PlayerCoins);
}

void FPSPlayer::TimeStop() {
    runtime().setTimeScale(0);
}

void FPSPlayer::PauseFunc() {
    playClick();
    stopMusic();
    setActive(PausePanel, true);
    runtime().setTimeScale(0);
    requestAd(&AdsManager::ShowVantorOrInterstitialAd);
    requestAd(&AdsManager::ShowBannerAtTopCenter);
}

// Sets the time scale to a plain 1, whatever it was before PauseFunc; pauseInput, in contrast,
// restores the scale it saved.
void FPSPlayer::ResumeFunc() {
    runtime().setTimeScale(1);
    playMusic();
    playClick();
    setActive(PausePanel, false);
    requestAd(&AdsManager::HideBanner);
}

// The time scale is put back first, because the end and pause panels that lead here leave it at 0.
void FPSPlayer::RestartFunc() {
    runtime().setTimeScale(1);
    loadGameplayAgain();
    requestAd(&AdsManager::ShowInterstitialOrVantorAd);
    requestAd(&AdsManager::HideBanner);
}

void FPSPlayer::HomeFunc() {
    runtime().setTimeScale(1);
    playClick();
    runtime().loadScene("Main Menue");
    requestAd(&AdsManager::ShowInterstitialOrVantorAd);
    requestAd(&AdsManager::ShowBannerAtTopCenter);
}

void FPSPlayer::NextFunc() {
    runtime().setTimeScale(1);
    playClick();
    // The next level is saved before the load is requested, so the choice is already stored when
    // the scene starts.
    Prefs::setInt("SelectLevel", SelectedLevel::after(SelectedLevel::index()));
    runtime().loadScene(1);
    if (!isActive(GameOverPanelInstace)) {
        requestAd(&AdsManager::ShowInterstitialAd);
        requestAd(&AdsManager::ShowBannerAtTopCenter);
    }
}

// Loads no scene itself: it lets time run, starts a two-second fade and clears movement, sprint
// and fire, so that input held at that moment does not carry on during the fade.
void FPSPlayer::RestartMap() {
    runtime().setTimeScale(1);
    startLevelFade(true, 2);
    if (FPSWalkerComponent) {
        FPSWalkerComponent->inputX = 0;
        FPSWalkerComponent->inputY = 0;
        FPSWalkerComponent->cancelSprint = true;
    }
    if (WeaponBehavior* w = currentWeapon()) w->shooting = false;
}

// The menu goes first because pauseInput ignores its key while the menu is displayed: if both are
// pressed in one frame, opening the menu wins.
void FPSPlayer::pauseInputs() {
    menuInput();
    pauseInput();
}

void FPSPlayer::backKey() {
    auto* input = runtime().getSystem<engine::InputSystem>();
    if (!input || !input->devices().backKeyDown()) return;
    // One press must take one branch. As two separate tests, a resume would set counter to 0 and
    // the second test would pause again at once.
    if (counter == 1) {
        ResumeFunc();
        counter = 0;
    } else if (counter == 0) {
        PauseFunc();
        counter = 1;
    }
}

void FPSPlayer::menuInput() {
    if (!InputComponent || !InputComponent->menuPress) return;
    menuDisplayed = !menuDisplayed;
    // Closing the menu also ends a pause, so the last branch below then restores menuTime instead
    // of holding 0.
    if (!menuDisplayed) paused = false;
    if (MainMenuComponent) MainMenuComponent->setEnabled(menuDisplayed);
    const float scale = time().timeScale;
    if (scale > 0) {
        // Remembers the running speed for closing. Opened at 0.35, the menu stores 0.35 and stops
        // time; closing finds scale 0 and sets 0.35 again.
        if (!paused) menuTime = scale;
        runtime().setTimeScale(0);
    } else {
        // Reached with time already stopped. Opening the menu during a pause keeps it at 0.
        runtime().setTimeScale(paused ? 0 : menuTime);
    }
}

void FPSPlayer::pauseInput() {
    if (!InputComponent || !InputComponent->pausePress || menuDisplayed) return;
    if (time().timeScale > 0) {
        paused = true;
        stopMusic();
        // Saved before the scale is zeroed on the next line, so a pause during slow motion resumes
        // at the slow speed and not at 1.
        pauseTime = time().timeScale;
        runtime().setTimeScale(0);
    } else {
        paused = false;
        playMusic();
        runtime().setTimeScale(pauseTime);
    }
}

void FPSPlayer::playClick() {
    // Clicks have a source of their own, so stopMusic, which PauseFunc calls right after the
    // click, does not cut them off.
    engine::AudioSource* effects = entry(SoundMusicAudioSource, 1);
    if (effects && !SoundMusicAudioClip.empty()) effects->playOneShot(SoundMusicAudioClip[0]);
}

void FPSPlayer::stopMusic() {
    if (engine::AudioSource* musicSource = entry(SoundMusicAudioSource, 0)) musicSource->stop();
}

void FPSPlayer::playMusic() {
    if (engine::AudioSource* musicSource = entry(SoundMusicAudioSource, 0)) musicSource->play();
}

void FPSPlayer::loadGameplayAgain() {
    // Both requests name the gameplay scene: the level starts over with the same choice.
    runtime().loadScene(1);
    runtime().loadScene(runtime().activeSceneIndex());
}
