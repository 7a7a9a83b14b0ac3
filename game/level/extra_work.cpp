/*
 * Puts the player into the chosen level and runs its briefing, with the engine's time scale as the
 * pause switch. onStart sets the scene up once; after that onFrame and the operations registered
 * in describe() act on the panels. The chosen index is passed on twice: to MainMenue::LevelNo,
 * which TimeScript reads for its kill figures, and to LevelNo for the level rules.
 */
#include "game/level/extra_work.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "game/data/hunt_standing.h"
#include "game/data/level_catalogue.h"
#include "game/data/selected_level.h"
#include "game/level/time_script.h"
#include "game/menu/main_menue.h"

ExtraWork* ExtraWork::running(engine::Runtime& rt) {
    engine::Entity* manager = rt.findWithTag("ScriptManager");
    return manager ? manager->getComponent<ExtraWork>() : nullptr;
}

void ExtraWork::describe(engine::OperationTable& ops) {
    ops.add("missionTextFunc", &ExtraWork::missionTextFunc);
    ops.add("Level1Func", &ExtraWork::Level1Func);
    ops.add("PlayFunc", &ExtraWork::PlayFunc);
    ops.add("MissionStartFunc", &ExtraWork::MissionStartFunc);
    ops.add("MissionPlayFunc", &ExtraWork::MissionPlayFunc);
    ops.add("GameOverOnTimeFunc", &ExtraWork::GameOverOnTimeFunc);
    ops.add("AdvertismentButtonDuringGameplay", &ExtraWork::AdvertismentButtonDuringGameplay);
    ops.add("Level3Func", &ExtraWork::Level3Func);
    ops.add("Level4Func", &ExtraWork::Level4Func);
    ops.add("Level5Func", &ExtraWork::Level5Func);
    ops.add("Level6Func", &ExtraWork::Level6Func);
    ops.add("Leve7Func", &ExtraWork::Leve7Func);
    ops.add("Level8Func", &ExtraWork::Level8Func);
    ops.add("Level9Func", &ExtraWork::Level9Func);
    ops.add("ZombiesActivation", &ExtraWork::ZombiesActivation);
}

void ExtraWork::onStart() {
    const size_t level = static_cast<size_t>(SelectedLevel::index());
    // A negative index becomes a huge size_t here, so at() throws for it just as for one past the
    // end.
    engine::Entity& levelObject = *levels.at(level);
    levelObject.setActive(true);
    levelObject.transform().detachChildren();
    if (player)
        player->transform().setPosition(
            playerPositions.at(static_cast<size_t>(SelectedLevel::index()))->transform().position());
    missionTextFunc();
    LevelNo = SelectedLevel::index();
    delaying = 1;
    // Needs LevelNo set above: until then it holds kLevelNoBeforeStart.
    if (levelRules(LevelNo).closeWarning && WarningPanel) WarningPanel->setEnabled(false);
    if (isLevelIndex(LevelNo) && kLevelCatalogue[static_cast<size_t>(LevelNo)].pausedAtStart)
        runtime().setTimeScale(0);
}

void ExtraWork::onFrame() {
    // Set again on each frame the briefing is up, so a time scale of 1 set elsewhere does not
    // last. MissionPanel has no such hold: MissionStartFunc stops time once.
    if (MissionInfoPanel && MissionInfoPanel->activeSelf()) runtime().setTimeScale(0);
}

void ExtraWork::missionTextFunc() {
    const int level = SelectedLevel::index();
    MainMenue::LevelNo = level;
    if (isLevelIndex(level) && missionText)
        missionText->text = kLevelCatalogue[static_cast<size_t>(level)].missionText;
}

void ExtraWork::Level1Func() {
    if (MissionInfoPanel) MissionInfoPanel->setActive(true);
}

// Hiding the panel matters as much as the time scale: left active, it would make the next onFrame
// stop time again.
void ExtraWork::PlayFunc() {
    runtime().setTimeScale(1);
    if (MissionInfoPanel) MissionInfoPanel->setActive(false);
    if (SoundMusicAudioClip) SoundMusicAudioClip->play();
}

void ExtraWork::MissionStartFunc() {
    if (MissionPanel) MissionPanel->setActive(true);
    runtime().setTimeScale(0);
}

void ExtraWork::MissionPlayFunc() {
    if (MissionPanel) MissionPanel->setActive(false);
    runtime().setTimeScale(1);
}

void ExtraWork::GameOverOnTimeFunc() {
    auto* timer = entity().getComponent<TimeScript>();
    // The enabled check lets the kill happen once, since the last line switches this component
    // off. With 0.1 s left it returns; at 0 it goes on.
    if (!enabled() || !timer || timer->totalTime > 0) return;
    if (FPSPlayerInstance) FPSPlayerInstance->ApplyDamage(200, &transform(), false);
    timer->totalTime = 0;
    timer->setEnabled(false);
    setEnabled(false);
}

void ExtraWork::AdvertismentButtonDuringGameplay(std::string URL) {
    auto* platform = runtime().getSystem<engine::Platform>();
    if (!platform) {
        engine::Log::error("AdvertismentButtonDuringGameplay: no platform to open " + URL);
        return;
    }
    platform->openUrl(URL);
}
