#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<float> seconds;
    uint64_t seed = 1;
    std::filesystem::path dataDir;
    float frameSeconds = 1.0f / 60.0f;
    /// Renders `frames` frames (10 by default) on a fixed frame time, writes a PNG and exits.
    std::filesystem::path screenshot;
    /// With a screenshot: also keep the picture of every Nth frame (0: none), written at the end
    /// beside it as <name>-<frame>.png, so a picture series does not slow the frames it shows.
    int screenshotEvery = 0;
    /// Times a fixed camera path through the busiest scene and prints the figures.
    bool benchRender = false;
    /// The scene to start in (by name); empty: the first of the build list, or the gameplay
    /// scene when a level is given.
    std::string scene;
    /// The level to play (0..kLevelCount - 1), saved as the level choice before the gameplay scene loads.
    std::optional<int> level;
    /// Buttons (by object name) pressed after the first frame, in order: "Play Button" confirms
    /// a level's briefing. A name ending in "@S" is pressed S seconds in instead.
    std::vector<std::string> press;
    /// The player's view turned to this pitch after the first frame (degrees, + up).
    std::optional<float> pitch;
    /// Buttons of the game's input ("Fire2", "Sprint") held from the first frame on.
    std::vector<std::string> hold;
    /// Objects (by path: a root's name, then child names, "PlayMode/Headshot") activated after
    /// the first frame: pictures of things that show only for a moment.
    std::vector<std::string> show;
    /// Window: clicks at window points "X,Y@S" (S seconds in), sent through the window's own
    /// events as a player's click is.
    std::vector<std::string> tap;
    /// The object a screenshot frames from a few metres away, from the camera's side.
    std::string lookAt;
    /// The camera placed at the first three figures (world metres) looking at the last three;
    /// empty: the game's own camera.
    std::vector<float> view;
    /// Draws no sun shadows (the render benchmark's comparison).
    bool noShadows = false;
    bool fullscreen = false;
    /// The gameplay scene without its grass tufts and flowers (to see what they cost).
    bool noGrass = false;
    /// Starts with the frame-time read-out shown (F3 toggles it).
    bool debugOverlay = false;
    /// Shows the touch controls from the start, as a phone's browser does (window).
    bool touchControls = false;
    /// The levels' NPCs add their debug shapes (eye, facing, sight lines), drawn with the debug
    /// overlay, which then starts shown.
    bool npcGizmos = false;
    int width = 1280;
    int height = 720;
    /// The 3-D scene drawn at this fraction of the window's pixels (0.25..1), the UI at full size,
    /// over the quality step's; none: the step's.
    std::optional<float> renderScale;
    /// "low", "medium" or "high": the quality step, saved as the player's choice; empty: the one
    /// saved, or the device's start step.
    std::string quality;
    /// "sim" or "off": what the ad network stand-ins do.
    std::string ads = "sim";
    /// The ad settings file; empty for the built-in defaults.
    std::filesystem::path adSettings;
    /// The menu's store-page, developer-page and advertisement addresses; empty for the defaults.
    std::filesystem::path menuLinks;

    // --- level runs: the bot, recordings and replays -------------------------------------------
    /// "hunt": the bot plays; "idle": it confirms the briefing and does nothing; empty: nobody.
    std::string autoplay;
    /// Writes the run's seed, start and inputs here at the end.
    std::filesystem::path record;
    /// Plays this recorded or hand-written timeline of inputs.
    std::filesystem::path replay;
    /// Writes the end state (store, shown panels, the player's figures) here as JSON.
    std::filesystem::path dumpState;
    /// Appends the progress values committed before each frame that shows a change of them
    /// ("pending ..."), and "shown" once that frame is presented: the kill test's record of
    /// what the player saw.
    std::filesystem::path savedLog;
    /// No ad network ever fills (as --ads off).
    bool offline = false;
    /// Automatic firing off for the run, as the settings toggle saves it.
    bool manualFire = false;
    /// No worker threads: the preference writer and scene loads run on the game thread, as in a
    /// browser page without threads.
    bool noThreads = false;
    /// Writes the run's mix here as a 16-bit stereo WAV file at the end.
    std::filesystem::path audioOut;
};
