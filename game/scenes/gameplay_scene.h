#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene_builder.h"
#include "game/ads/ad_settings.h"
#include "game/data/level_catalogue.h"
#include "game/map/game_map.h"
#include "game/map/map_nav_mesh.h"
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
        /// The map file; the game's assets/map/map.json by default.
        std::filesystem::path mapFile;
        /// The navmesh baked with the build, and where a mesh baked on the device is cached when
        /// that file is missing or stale (empty: baked without keeping it).
        MapNavMeshSource navMesh{MapNavMesh::builtFile(), {}};
        /// Adds what draws the scene at the end of its build, given the map it stands on; the
        /// window plugs in GameplayDressing::dress. None headless.
        std::function<void(engine::Runtime&, const GameMap&)> dress;
        /// Every level's NPCs add their debug shapes (AI::drawDebugGizmos).
        bool npcGizmos = false;
    };

    /// The levels as read, one per index; a level whose file is missing or faulty is empty and
    /// its error was logged.
    using Levels = std::array<std::optional<LevelData>, kLevelCount>;

    /// The level's own sounds: its music and the click of its buttons.
    struct Clips {
        std::shared_ptr<const engine::AudioClip> music;
        std::shared_ptr<const engine::AudioClip> click;
    };

    /// What prepare hands to build: the levels, the generated map, its navmesh and the sounds.
    struct Prepared {
        Levels levels;
        std::shared_ptr<const GameMap> map;
        std::shared_ptr<const engine::NavMesh> navMesh;
        Clips clips;
    };

    /// The scene's build-list entry. prepare reads and checks the level files, generates the map
    /// and loads its navmesh (worker thread; the load fails only when no level file is sound);
    /// build mends a saved level outside the levels, or one whose file is faulty, to the nearest
    /// sound one (firstAvailable), then creates the scene and gives the navmesh to the runtime's
    /// NavWorld, if it has one.
    static engine::SceneBuilder builder(Settings settings);
    /// Each level's fault ("<file>: level <n>: <field>: <what is wrong>"), empty for a sound one.
    using LevelErrors = std::array<std::string, kLevelCount>;
    /// Reads every level file, logging each fault with file, level and field; the faults also go
    /// to `errors` when given. `eachFile` hears the share of the files read so far.
    static Levels readLevels(const std::string& folder, LevelErrors* errors = nullptr,
                             const engine::ProgressSink& eachFile = {});
    /// The level to play for a chosen one: itself when it was read, else the first read level
    /// after it, else the last one before it; -1 when none was read.
    static int firstAvailable(const Levels& levels, int chosen);
    /// The level music and the click, from the build's sounds (SoundLibrary::shared).
    static Clips loadClips();
    /// Everything build needs that can be made off the game thread. A level file that is missing
    /// or faulty leaves that level out (logged with its file, level and field); when every one
    /// is, it throws (std::runtime_error, with the first fault), which fails the scene's load. A map file that cannot be read is logged as an error and the scene stands on
    /// GameMap::openField(). `progress` hears how far it is, 0..1, rising step by step: the level
    /// files one by one, then the map, its navmesh and the sounds.
    static Prepared prepare(const Settings& settings, const engine::ProgressSink& progress = {});
};
