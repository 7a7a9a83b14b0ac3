// antler-ridge: the game. Opens a window where there is a display; otherwise, or with
// --headless, runs the same game without window or sound on a fixed frame time.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "app/app_options.h"
#include "app/exit_signals.h"
#include "app/headless_runner.h"
#include "app/throwaway_folder.h"
#include "app/window_runner.h"
#include "game/data/level_catalogue.h"
#ifdef __EMSCRIPTEN__
#include "app/web_page.h"
#endif

namespace {

// A display, or a video driver chosen by hand (SDL's offscreen driver draws without one).
// Phones always have their screen.
bool hasDisplay() {
#ifdef __ANDROID__
    return true;
#else
    // One variable that is set and not empty is enough; DISPLAY with an empty value counts as
    // unset. This reads only the environment, so a window may still fail to open, which main
    // handles after WindowRunner.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
#endif
}

// Started with nothing asked of it where no window can open, the game shows what it is: the bot
// hunts the first level and the run ends with its outcome line. Unless given a data folder, the
// demo plays on a throwaway one, so it never changes the player's own progress.
void startDemoUnlessAsked(AppOptions& options, std::optional<ThrowawayFolder>& demoData) {
    // Options such as --seed or --record do not count as asking, so a run with only those still
    // gets the bot. --frames 100 alone does count, and the options stay as given.
    const bool asked = options.level || !options.scene.empty() || !options.autoplay.empty() ||
                       !options.replay.empty() || options.frames || options.seconds;
    if (asked) return;
    options.level = 0;
    options.autoplay = "hunt";
    std::printf("the bot hunts level 0 (choose with --level N --autoplay, or --scene for the menu)\n");
    if (!options.dataDir.empty()) return;
    // The caller holds the folder object through the optional, so it lives until main returns,
    // after the run that uses its path. A local object here would be gone before the run started.
    demoData.emplace("antler-ridge-demo");
    options.dataDir = demoData->path();
}

// A seed is a whole number that fits 64 bits: CLI11 would take "-1" as 2^64 - 1.
std::string seedError(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no sign for an unsigned type, so " 5", "+5" and "-1"
    // all fail at the first character. 18446744073709551616, one more than the largest value,
    // fails as out of range.
    const auto [at, fault] = std::from_chars(text.data(), end, value);
    // Comparing with the end refuses trailing text: "12ab" gives 12 and stops at the a. An empty
    // string returned from here tells CLI11 that the value is valid.
    if (text.empty() || fault != std::errc{} || at != end) return "a seed is a whole number from 0 to 2^64 - 1";
    return {};
}

constexpr int kUsageError = 2;

}  // namespace

// Parses the options, then falls back from window to headless: the code of a run that had its
// window is returned as it is, and a run that got none goes on to HeadlessRunner. The options are
// changed on the way down, so later steps see the headless flag and the demo's choices.
int main(int argc, char** argv) {
    ExitSignals::watch();
    AppOptions options;
    CLI::App cli{"Antler Ridge: a first-person deer hunt"};
    cli.add_flag("--headless", options.headless, "Run without window or sound on a fixed frame time");
    // The option's pointer is kept so that --seconds can exclude it: giving both limits is a usage
    // error.
    auto* frames = cli.add_option("--frames", options.frames, "Stop after this many frames")
                       ->check(CLI::Range(1, 100000000));
    cli.add_option("--seconds", options.seconds, "Stop after this many seconds of unscaled time")
        ->check(CLI::Range(1, 100000000))
        ->excludes(frames);
    cli.add_option("--seed", options.seed, "Seed of the run's random generator (0 to 2^64 - 1)")
        ->check(CLI::Validator(seedError, "UINT64"));
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the saved progress (default: the user's data folder)");
    cli.add_option("--screenshot", options.screenshot,
                   "Render --frames frames (default 10), write this PNG and exit");
    // The range starts at 1, so the 0 that turns the series off comes only from leaving the option
    // out.
    cli.add_option("--screenshot-every", options.screenshotEvery,
                   "With --screenshot: also keep every Nth frame's picture, written as <name>-<frame>.png")
        ->check(CLI::Range(1, 100000));
    cli.add_flag("--bench-render", options.benchRender,
                 "Time a lap of the camera round a level's clearing in the gameplay scene");
    cli.add_option("--scene", options.scene,
                   "Start in the scene of this name (\"Main Menue\", \"Gameplay\")");
    // The help text and the range check both follow kLevelCount; a count of 12 would give 0-11 in
    // both.
    const std::string levels = "0-" + std::to_string(kLevelCount - 1);
    cli.add_option("--level", options.level,
                   "Play this level (" + levels + "): start in the gameplay scene with it chosen")
        ->check(CLI::Range(0, kLevelCount - 1));
    cli.add_option("--press", options.press,
                   "Press the button of this object name after the first frame, or at NAME@SECONDS "
                   "(window; repeatable)");
    cli.add_option("--pitch", options.pitch,
                   "Turn the player's view to this pitch after the first frame (degrees; negative looks down; window)")
        ->check(CLI::Range(-85.0f, 85.0f));
    cli.add_option("--hold", options.hold,
                   "Hold this button of the game's input from the first frame (\"Fire2\" aims; window; repeatable)");
    cli.add_option("--show", options.show,
                   "Show the object at this path (\"PlayMode/Headshot\") after the first frame (window; repeatable)");
    cli.add_option("--tap", options.tap, "Click the window at X,Y@SECONDS, as a player does (window; repeatable)");
    cli.add_option("--look-at", options.lookAt,
                   "Frame the object of this name from a few metres away (window)");
    // One argument carries all six figures, split at the commas: 0,2,-5,0,1,0 puts the camera at
    // (0, 2, -5) looking at (0, 1, 0). CameraShots uses the view only when it holds exactly six.
    cli.add_option("--view", options.view,
                   "Place the camera at X,Y,Z looking at X,Y,Z (world metres; window)")
        ->delimiter(',')
        ->expected(6);
    cli.add_flag("--no-shadows", options.noShadows, "Draw no sun shadows (window)");
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
    cli.add_flag("--no-grass", options.noGrass, "Draw no grass tufts and flowers round the player (window)");
    cli.add_flag("--debug-overlay", options.debugOverlay,
                 "Show frame time, draw calls and triangles (F3 toggles)");
    cli.add_flag("--touch-controls", options.touchControls,
                 "Show the touch controls from the start, as a phone's browser does (window)");
    cli.add_flag("--npc-gizmos", options.npcGizmos,
                 "Draw the NPCs' eyes, facing and sight lines with the debug overlay (window)");
    cli.add_option("--width", options.width, "Window width")->check(CLI::Range(160, 16384));
    cli.add_option("--height", options.height, "Window height")->check(CLI::Range(120, 16384));
    cli.add_option("--render-scale", options.renderScale,
                   "Draw the 3-D scene at this fraction of the window's pixels, stretched to fill it; the UI stays sharp (window)")
        ->check(CLI::Range(0.25f, 1.0f));
    // ignore_case also rewrites the text to the listed spelling, so "HIGH" arrives as "high" and
    // later code can compare with the lower-case words.
    cli.add_option("--quality", options.quality,
                   "The picture's quality step, saved as the Settings save it: low, medium or high (window)")
        ->check(CLI::IsMember({"low", "medium", "high"}, CLI::ignore_case));
    cli.add_option("--ads", options.ads, "Ad networks: sim (simulated fill) or off (nothing ever fills)")
        ->check(CLI::IsMember({"sim", "off"}));
    cli.add_option("--ad-settings", options.adSettings, "Ad settings file (units, identifiers, simulation)");
    cli.add_option("--menu-links", options.menuLinks,
                   "Menu links file (store page, developer page, advertisement)");
    // expected(0, 1) lets --autoplay stand without a word after it. The string is empty then, just
    // as when the option is left out, so the pointer is kept to tell the two apart by count().
    auto* autoplay =
        cli.add_option("--autoplay", options.autoplay,
                       "The bot plays the --level: hunt (the default), human (at a person's pace) or idle "
                       "(confirms the briefing only)")
            ->expected(0, 1);
    cli.add_option("--record", options.record, "Write the run's seed and inputs to this file (JSON)");
    cli.add_option("--replay", options.replay, "Play the inputs of this file (JSON, see docs/replay.md)");
    cli.add_option("--dump-state", options.dumpState,
                   "At the end, write the store, shown panels and player figures here (JSON)");
    cli.add_option("--saved-log", options.savedLog,
                   "Append the progress committed before each frame that shows it (the kill test's record)");
    cli.add_flag("--offline", options.offline, "No ad network ever fills (as --ads off)");
    cli.add_flag("--manual-fire", options.manualFire,
                 "Automatic firing off for the run, as the settings toggle saves it");
    cli.add_flag("--no-threads", options.noThreads,
                 "Commit the preferences and load scenes on the game thread (as the web build without threads)");
    cli.add_option("--audio-out", options.audioOut,
                   "At the end, write the run's mix here (16-bit stereo WAV; headless, on the game clock)");
    try {
        // A request for help is thrown too, not only errors; cli.exit prints the text and returns
        // 0 for it.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help asked for is no error; every usage error exits 2, whatever CLI11's own code for it.
        return cli.exit(e) == 0 ? 0 : kUsageError;
    }
    if (autoplay->count() > 0 && options.autoplay.empty()) options.autoplay = "hunt";

#ifdef __EMSCRIPTEN__
    return WebPage::run(options);
#endif
    const bool needsWindow = !options.screenshot.empty() || options.benchRender;
    if (needsWindow && options.headless) {
        std::fprintf(stderr, "--screenshot and --bench-render draw in a window; they do not run headless\n");
        return kUsageError;
    }
    std::optional<ThrowawayFolder> demoData;
    // A run started with --headless skips this block, so it never gets the demo's level and bot.
    if (!options.headless && !hasDisplay()) {
        std::printf("no display found: running headless\n");
        options.headless = true;
        startDemoUnlessAsked(options, demoData);
    }
    if (!options.headless) {
        // The test is on the optional, not on the number in it, so a window run that ended with 0
        // returns here too. Only an empty result leads on to the headless run.
        if (auto code = WindowRunner(options).run()) return *code;
        std::printf("no window could be opened: running headless\n");
        options.headless = true;
    }
    // Since --headless was refused above for these options, this point means that no display was
    // found or no window opened. The exit code of 1 keeps a script from taking the picture or the
    // figures as made.
    if (needsWindow) {
        std::fprintf(stderr, "no window: nothing drawn\n");
        return 1;
    }
    return HeadlessRunner(options).run();
}
