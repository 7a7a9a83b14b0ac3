#include "game/bot/bot_level_rules.h"

#include <array>

namespace {

struct Row {
    int level;
    BotLevelRules rules;
};

// Levels not listed hunt freely.
constexpr std::array kRows{
    Row{4, {.headOnly = true, .bodyHitLoses = true}},
    Row{5, {.keepAway = 25}},
    Row{8, {.headOnly = true}},
    Row{9, {.headOnly = true}},
};

}  // namespace

BotLevelRules botRulesFor(int level) {
    for (const Row& row : kRows) {
        if (row.level == level) return row.rules;
    }
    return {};
}
