#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/scenes/level_data.h"

/// What reading one level file gave: the level, or the one error that stopped it.
struct LevelLoadResult {
    std::optional<LevelData> level;
    /// "<file>: level <n>: <field>: <what is wrong>"; empty when the level was read.
    std::string error;
};

/// Reads and checks the level files of assets/levels/ (level_00.json .. level_16.json). Every
/// field is checked for presence, type and range before the scene uses it, and the first fault
/// is reported with the file, the level and the field, so a content error is found at load and
/// never shows up as a deer in the wrong place. Thread-safe: the scene's prepare runs it on a
/// worker.
class LevelDataLoader {
public:
    /// The file of a level in a folder: level_07.json for 7.
    static std::filesystem::path fileFor(const std::filesystem::path& folder, int level);
    /// The folder of the game's level files.
    static std::filesystem::path assetFolder();
    /// Reads the file of the given level; a file that says it is another level is an error.
    static LevelLoadResult load(const std::filesystem::path& file, int level);
    /// As load, from text already read (`fileName` names it in errors).
    static LevelLoadResult parse(std::string_view text, const std::string& fileName, int level);
};
