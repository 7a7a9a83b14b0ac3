/*
 * Runs the level clock and copies the run's figures to the end and pause panels. onStart picks the
 * time limit; each frame Execution() takes off the elapsed time, writes the clock and, if a player
 * was found, lets figures() fill the panels. The time limit goes by SelectedLevel::index(), the
 * kill counts by MainMenue::LevelNo.
 */
#include "game/level/time_script.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "game/data/hunt_standing.h"
#include "game/data/level_catalogue.h"
#include "game/data/selected_level.h"
#include "game/menu/main_menue.h"

namespace {

void show(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

/// The entry of a per-level array, or nothing for an index the array does not hold.
const int* entry(const std::vector<int>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void TimeScript::describe(engine::OperationTable& ops) {
    ops.add("timeByLevel", &TimeScript::timeByLevel);
    ops.add("Execution", &TimeScript::Execution);
    ops.add("UpdateLevelTimer", &TimeScript::UpdateLevelTimer);
    ops.add("ShowFinalTimerAfterFailed", &TimeScript::ShowFinalTimerAfterFailed);
    ops.add("ShowFinalTimerAfterWin", &TimeScript::ShowFinalTimerAfterWin);
    ops.add("ShowFinalTimerPause", &TimeScript::ShowFinalTimerPause);
}

std::string TimeScript::clockForm(float seconds) {
    float minutes = std::floor(seconds / 60);
    float rest = engine::Mathf::roundHalfEven(std::fmod(seconds, 60.0f));
    // Rounding can reach 60: 119.7 gives 1 minute and 59.7, which rounds to 60 and so becomes 2:00
    // instead of 1:60.
    if (rest == 60) {
        minutes += 1;
        rest = 0;
    }
    return engine::NumberFormat::format(minutes, "0") + ":" + engine::NumberFormat::format(rest, "00");
}

void TimeScript::onStart() {
    if (engine::Entity* player = runtime().find("FPS Player")) FP = player->getComponent<HuntStanding>();
    totalTime = initailtime;
    timeByLevel();
}

void TimeScript::onFrame() {
    Execution();
    if (totalTime <= 0) totalTime = 0;
}

void TimeScript::timeByLevel() {
    const int level = SelectedLevel::index();
    if (!isLevelIndex(level)) return;
    // Both are set so that TimePlayed, their difference, starts from 0; an index off the catalogue
    // leaves initailtime as it was.
    totalTime = initailtime = kLevelCatalogue[static_cast<size_t>(level)].timeLimit;
}

void TimeScript::Execution() {
    totalTime -= time().deltaTime;
    UpdateLevelTimer(totalTime);
    TimePlayed = initailtime - totalTime;
    if (FP) figures(*FP, MainMenue::LevelNo);
}

void TimeScript::figures(HuntStanding& p, int level) {
    const int* target = entry(p.currentEnemies, level);
    const int* remaining = entry(p.TotalEnemies, level);
    // A target of 5 with 2 left gives 3; if either count is missing, the last Result stays.
    if (target && remaining) Result = *target - *remaining;
    const std::string kills = std::to_string(Result);
    const std::string coins = std::to_string(p.PlayerCoins);
    // Stops at death, so the game-over panel keeps the figures of the last frame the player was
    // alive.
    if (p.hitPoints > 0) {
        ShowFinalTimerAfterFailed(TimePlayed);
        show(Killed[0], kills);
        show(CoinsText[0], coins);
    }
    if (remaining && *remaining >= 0) {
        show(Killed[1], kills);
        ShowFinalTimerAfterWin(TimePlayed);
        show(CoinsText[1], coins);
    }
    // Repeats on each frame while totalTime stays at 0, so GameOverFunc must bear repeated calls.
    if (totalTime <= 0) {
        totalTime = 0;
        p.GameOverFunc();
    }
    // Written ahead during play, so the panel already has its figures when the pause begins.
    if (!p.paused) {
        ShowFinalTimerPause(TimePlayed);
        show(Killed[2], kills);
        show(CoinsText[2], coins);
    }
}

void TimeScript::UpdateLevelTimer(float totalSeconds) {
    show(timer, clockForm(totalSeconds));
}

void TimeScript::ShowFinalTimerAfterFailed(float TimePlays) {
    show(ShowTime[0], clockForm(TimePlays));
}

void TimeScript::ShowFinalTimerAfterWin(float TimePlays2) {
    show(ShowTime[1], clockForm(TimePlays2));
}

void TimeScript::ShowFinalTimerPause(float TimePlays3) {
    show(ShowTime[2], clockForm(TimePlays3));
}
