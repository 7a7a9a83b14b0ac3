/*
 * Recolours the level buttons from the saved choice on each late frame, skipping empty handles.
 */
#include "game/menu/level_choice_highlight.h"

#include "engine/prefs/prefs.h"

void LevelChoiceHighlight::onLateFrame() {
    const int level = engine::Prefs::getInt("SelectLevel");
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]) buttons[i]->color = static_cast<int>(i) == level ? chosen : normal;
    }
}
