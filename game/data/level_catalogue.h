#pragma once
#include <array>
#include <string_view>

/// What a shot fired by hand does in a level, beyond the shot itself.
enum class ManualFireRule {
    None,
    /// A player carrying the "Not Flesh" tag loses the level 2.5 s later.
    LoseForOwnForbiddenTag,
    /// The first "Flesh" deer within 70 m: every "Flesh" deer flees and calms 10 s later; once.
    StartleHerdOnce,
    /// Each of "STAG 1" to "STAG 5" within 70 m flees.
    StartleFiveNearStags,
    /// Each of "STAG 1" to "STAG 7" within 70 m flees.
    StartleSevenNearStags,
};

/// The rules a level adds to the hunt. The deer and the firing rules select the row by the level
/// set-up's `LevelNo`, which a once-per-level rule lowers to `kSpentLevelNo`; the hunt
/// accounting selects it by the level index.
struct LevelRules {
    /// A deer hit while its hit points are already gone dies at once (deer).
    bool dieInHitReaction = false;
    /// The first automatic shot while a deer is within 70 m startles "STAG 1" to "STAG 5"; once
    /// (firing).
    bool startleOnAim = false;
    /// A weapon hit on an object of the animals' layer loses the level at once (firing).
    bool loseOnAnimalLayerHit = false;
    /// The warning image shows while a deer is within 50 m, and coming within the startle
    /// distance of an armed deer loses the level at once (level set-up, deer).
    bool closeWarning = false;
    /// Killing an animal tagged "Not Flesh" loses the level 2.5 s later (hunt accounting).
    bool loseOnForbiddenKill = false;
    /// Hitting a dead animal tagged "Not Flesh" loses the level at once (hunt accounting).
    bool loseOnForbiddenCorpseHit = false;
    /// Firing automatically at an object tagged "Not Flesh" loses the level 2 s later (firing).
    bool loseOnForbiddenAim = false;
    ManualFireRule manualFire = ManualFireRule::None;
    /// The level's deer fall only to head hits (their body parts in the scene make the mission's
    /// head-shot wording true); no rule applies it, the bot aims for heads.
    bool headshotsOnly = false;
};

/// What differs from one level to the next, by level index. The level set-up takes the mission
/// text from here, the level timer the time limit; the targets the texts announce are the
/// player's `currentEnemies` in the gameplay scene.
struct LevelConstants {
    std::string_view missionText;
    /// Kills the mission text announces.
    int announcedTarget;
    /// Seconds on the countdown when the level starts.
    float timeLimit;
    /// The level set-up stops the game at once, before the briefing's own pause takes hold.
    bool pausedAtStart;
    LevelRules rules = {};
};

inline constexpr int kLevelCount = 17;

inline constexpr std::array<LevelConstants, kLevelCount> kLevelCatalogue{{
    {"Search and hunt only 1 Deer!", 1, 60, false},
    {"Search and hunt only 2 Deers!", 2, 90, true},
    {"Search and hunt only 5 Deers!", 5, 150, false},
    {"Search and hunt only 10 Deers!", 10, 240, false,
     {.dieInHitReaction = true, .startleOnAim = true}},
    {"Search and hunt only 12 Deers!", 12, 240, true,
     {.loseOnAnimalLayerHit = true}},
    {"Search and hunt only 15 Deers!", 15, 240, true,
     {.closeWarning = true, .loseOnForbiddenKill = true}},
    {"Search and hunt only 5 Deers & don't get close to Deers!", 5, 150, true,
     {.loseOnForbiddenCorpseHit = true, .loseOnForbiddenAim = true, .manualFire = ManualFireRule::LoseForOwnForbiddenTag}},
    {"Search and hunt only 5 Deers & don't get close to Deers!", 5, 180, true,
     {.manualFire = ManualFireRule::StartleHerdOnce}},
    {"Search and hunt 5 Deers with headshots only!", 5, 160, true,
     {.manualFire = ManualFireRule::StartleFiveNearStags, .headshotsOnly = true}},
    {"Search and hunt 8 Deers with headshots only!", 8, 200, true,
     {.manualFire = ManualFireRule::StartleSevenNearStags, .headshotsOnly = true}},
    {"Search and hunt a pointed Deer!", 1, 90, false},
    {"Search and hunt 3 pointed Deers!", 3, 120, false},
    {"Search and hunt 5 pointed Deers!", 5, 150, false},
    {"Chase & Hunt 5 Deers!", 5, 150, false},
    {"Chase & Hunt 5 Deers!", 5, 150, false},
    {"Chase & Hunt 7 Deers!", 7, 180, false},
    {"Search and hunt only 1 Deer!", 1, 40, false},
}};

/// True for an index the catalogue holds (0..16).
constexpr bool isLevelIndex(int index) {
    return index >= 0 && index < kLevelCount;
}

inline constexpr LevelRules kNoLevelRules{};

/// The rules of a level number; a number outside the levels (no level set-up: -1) has none.
constexpr const LevelRules& levelRules(int levelNo) {
    return isLevelIndex(levelNo) ? kLevelCatalogue[static_cast<size_t>(levelNo)].rules : kNoLevelRules;
}

/// The level set-up's `LevelNo` once a once-per-level rule has fired.
inline constexpr int kSpentLevelNo = 1;
/// The level set-up's `LevelNo` before its start writes the running level's index.
inline constexpr int kLevelNoBeforeStart = 6;
/// The menu's shared level number until a level set-up first writes it.
inline constexpr int kMenuLevelNoBeforeStart = 1;

namespace level_catalogue_checks {
constexpr bool noRuleReadsTheSpentNumber() {
    const LevelRules& r = levelRules(kSpentLevelNo);
    return !r.dieInHitReaction && !r.startleOnAim && !r.loseOnAnimalLayerHit && !r.closeWarning &&
           !r.loseOnForbiddenAim && r.manualFire == ManualFireRule::None;
}
static_assert(noRuleReadsTheSpentNumber(), "a spent once-per-level rule must leave a level number no rule reads");
}  // namespace level_catalogue_checks
