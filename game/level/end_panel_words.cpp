#include "game/level/end_panel_words.h"

#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/data/coin_figures.h"
#include "game/data/hunt_standing.h"
#include "game/data/selected_level.h"
#include "game/level/time_script.h"

std::string_view EndPanelWords::lossReason(float timeLeft, float hitPoints) {
    if (timeLeft <= 0) return "Time is up";
    if (hitPoints <= 0) return "You were killed";
    return "That animal was not to be hunted";
}

std::string EndPanelWords::paidLine(int kills, bool completion) {
    const int coins = kills * CoinFigures::kKill + (completion ? CoinFigures::kCompletion : 0);
    // Built by appending: GCC 12 at -O3 takes a literal added to a string for an overlapping copy.
    std::string line = "+";
    line.append(std::to_string(coins)).append(" (").append(std::to_string(kills)).append(" \u00d7 ");
    line.append(std::to_string(CoinFigures::kKill));
    if (completion) line.append(" + ").append(std::to_string(CoinFigures::kCompletion));
    return line + ")";
}

void EndPanelWords::onStart() {
    // The completion pays only the first time: known before the win counts it.
    completedBefore_ = SelectedLevel::index() < engine::Prefs::getInt("LevelCompletes");
}

void EndPanelWords::onFrame() {
    // Nothing while the panel is hidden: a level in play allocates nothing a frame.
    if (!paid || !paid->entity().activeInHierarchy()) return;
    const std::string line = paidLine(timer ? timer->Result : 0, won && !completedBefore_);
    if (paid->text != line) paid->text = line;
    if (reason && timer && player) {
        const std::string_view why = lossReason(timer->totalTime, player->hitPoints);
        if (reason->text != why) reason->text = std::string(why);
    }
}
