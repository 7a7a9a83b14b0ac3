#pragma once
#include <array>
#include <string_view>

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
};

inline constexpr int kLevelCount = 17;

inline constexpr std::array<LevelConstants, kLevelCount> kLevelCatalogue{{
    {"Search and hunt only 1 Deer!", 1, 60, false},
    {"Search and hunt only 2 Deers!", 2, 90, true},
    {"Search and hunt only 5 Deers!", 5, 150, false},
    {"Search and hunt only 10 Deers!", 10, 240, false},
    {"Search and hunt only 12 Deers!", 12, 240, true},
    {"Search and hunt only 15 Deers!", 15, 240, true},
    {"Search and hunt only 5 Deers & don't get close to Deers!", 5, 150, true},
    {"Search and hunt only 5 Deers & don't get close to Deers!", 5, 180, true},
    {"Search and hunt 5 Deers with headshots only!", 5, 160, true},
    {"Search and hunt 8 Deers with headshots only!", 8, 200, true},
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
