#pragma once

/// What the hunting bot must respect in a level beyond "hunt the countable deer", by level
/// index: the rules that lose a level or waste its shots, read from the level catalogue's rows.
struct BotLevelRules {
    /// Metres the player keeps from every deer (0: no limit): where a level warns of closeness,
    /// coming within a deer's startle distance while its startle is armed loses the level.
    float keepAway = 0;
    /// Only a head hit kills (or may be risked).
    bool headOnly = false;
    /// A bullet on the animals' body layer loses the level: every pellet of the spread must
    /// meet the head or nothing.
    bool bodyHitLoses = false;
};

/// The rules of a level index, from its catalogue row; an index outside the levels has none.
BotLevelRules botRulesFor(int level);
