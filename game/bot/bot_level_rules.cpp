#include "game/bot/bot_level_rules.h"

#include "game/data/level_catalogue.h"
#include "game/wildlife/dear_controller_script.h"

BotLevelRules botRulesFor(int level) {
    const LevelRules& rules = levelRules(level);
    BotLevelRules bot;
    if (rules.closeWarning) bot.keepAway = DearControllerScript::kStartleDistance;
    // A level that loses on any body hit leaves only the head to aim at.
    bot.headOnly = rules.headshotsOnly || rules.loseOnAnimalLayerHit;
    bot.bodyHitLoses = rules.loseOnAnimalLayerHit;
    return bot;
}
