#pragma once

/// What the hunting bot must respect in a level beyond "hunt the countable deer", by level
/// index: the rules that lose a level or waste its shots.
struct BotLevelRules {
    /// Metres the player keeps from every deer (0: no limit). Level 5 loses when the player
    /// comes within 25 m of a deer whose startle is armed.
    float keepAway = 0;
    /// Only a head hit kills (or may be risked).
    bool headOnly = false;
    /// A bullet on the animals' body layer loses the level: every pellet of the spread must
    /// meet the head or nothing.
    bool bodyHitLoses = false;
};

/// The rules of a level index; an index outside the levels has none.
BotLevelRules botRulesFor(int level);
