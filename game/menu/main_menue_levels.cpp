// The level selection and the loading screen of the main menu.
#include <algorithm>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/math/mathf.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/menu/main_menue.h"

using engine::Prefs;

namespace {

// The gameplay scene's build index: every level is in it.
constexpr int kGameplayScene = 1;
// From this many completed levels on, every level is open.
constexpr int kAllOpenAbove = 14;

}  // namespace

void MainMenue::startUpLockPass() {
    show(LevelLocks.empty() ? Object{} : LevelLocks.front(), false);
    const int completes = Prefs::getInt("LevelCompletes", 0);
    const int last = std::min(completes, static_cast<int>(LevelLocks.size()) - 1);
    for (int i = 0; i <= last; ++i) show(LevelLocks[static_cast<size_t>(i)], false);
}

void MainMenue::openEveryLevelOnceFarEnough() {
    if (Prefs::getInt("LevelCompletes") <= kAllOpenAbove) return;
    for (const Object& lock : LevelLocks) show(lock, false);
}

void MainMenue::OnLevelUnLock() {
    for (size_t i = 0; i < LevelLocks.size(); ++i) {
        show(LevelLocks[i], static_cast<int>(i) > Prefs::getInt("LevelCompletes", 0));
    }
}

void MainMenue::LevelsFunc(int level) {
    click();
    // Only the scene's level buttons call this; a level the gameplay scene does not hold
    // would start a level that is not there.
    if (level < 0 || level >= static_cast<int>(LevelLocks.size())) {
        engine::Log::error("MainMenue: there is no level " + std::to_string(level));
        return;
    }
    if (const size_t l = static_cast<size_t>(level); l < LevelErrors.size() && !LevelErrors[l].empty()) {
        // An unavailable level is not chosen: the play button would start another.
        show(PlayButton, false);
        return;
    }
    Prefs::setInt("SelectLevel", level);
    show(PlayButton, true);
}

void MainMenue::LevelLockFunc() {
    show(PlayButton, false);
}

void MainMenue::startLevel() {
    show(LoadingPanel, true);
    show(LoadingBackButton, false);
    if (LoadingErrorText) LoadingErrorText->entity().setActive(false);
    startRoutine(AsynchronousLoad(kGameplayScene));
    show(LevelManagerPanel, false);
    runtime().setTimeScale(1);
    if (Prefs::getFloat("GameSensitivityFinal") == 0.0f) Prefs::setFloat("GameSensitivityFinal", 4.0f);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitialOrVantorAd();
        ads->HideBanner();
    }
}

engine::Routine MainMenue::AsynchronousLoad(int scene) {
    co_await engine::NextFrame{};
    loading = runtime().loadSceneAsync(scene);
    const std::shared_ptr<engine::AsyncOperation> load = loading;
    // Once the load is done the new scene has replaced this one, and this routine with it.
    while (!load->isDone()) {
        if (load->failed()) {
            showLoadingError(load->error());
            co_return;
        }
        showLoadingProgress(load->progress());
        co_await engine::NextFrame{};
    }
}

void MainMenue::showLoadingError(const std::string& error) {
    if (LoadingErrorText) {
        LoadingErrorText->text = "The level could not be loaded:\n" + error;
        LoadingErrorText->entity().setActive(true);
    }
    show(LoadingBackButton, true);
}

void MainMenue::LoadingBackFunc() {
    click();
    show(LoadingPanel, false);
    show(LevelManagerPanel, true);
}

void MainMenue::showLoadingProgress(float progress) {
    // The engine stops at 0.9 until the new scene takes over: that is the end of the bar.
    const float p = std::clamp(progress / 0.9f, 0.0f, 1.0f);
    if (LoadingText)
        LoadingText->text = engine::NumberFormat::integer(engine::Mathf::roundToInt(p * 100)) + " %";
    if (Sliderbar) Sliderbar->setValue(p);
}
