#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/core/scene_builder.h"
#include "game/ads/ad_settings.h"
#include "game/data/level_catalogue.h"
#include "game/scenes/level_data.h"

/// The gameplay scene (build index 1): the map, the "ScriptManager" object with the level set-up
/// and timer, the player rig, the HUD and the panels, and the seventeen level objects read from
/// assets/levels/. Only the chosen level's object is switched on by the level set-up.
class GameplayScene {
public:
    struct Settings {
        AdSettings ads;
        /// The in-game "more games" button's address: a web or store page.
        std::string moreGamesAddress = "https://antler-ridge.example/more-games";
        /// Where the level files are; the game's assets by default.
        std::string levelFolder;
    };

    /// The levels as read, one per index; a level whose file is missing or faulty is empty and
    /// its error was logged.
    using Levels = std::array<std::optional<LevelData>, kLevelCount>;

    /// The scene's build-list entry. prepare reads and checks the level files (worker thread);
    /// build mends a saved level outside the levels and then creates the scene.
    static engine::SceneBuilder builder(Settings settings);
    /// Reads every level file, logging each fault with file, level and field.
    static Levels readLevels(const std::string& folder);
};
