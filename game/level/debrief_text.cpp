/*
 * Writes one tally line into its object's text on enabling; no tally, or a line number other than
 * 0 or 1, blanks it.
 */
#include "game/level/debrief_text.h"

#include "engine/core/entity.h"
#include "engine/ui/text.h"
#include "game/level/hunt_tally.h"

void DebriefText::onEnable() {
    auto* text = entity().getComponent<engine::Text>();
    if (!text) return;
    text->text = tally && (line == 0 || line == 1) ? tally->debrief()[static_cast<size_t>(line)] : std::string();
}
