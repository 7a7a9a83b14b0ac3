#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "game/ads/ad_settings.h"
#include "game/bot/input_timeline.h"
#include "game/bot/run_pilot.h"

namespace engine {
class PreferenceStore;
class Runtime;
}  // namespace engine

/// One run of the game as the command line asks for it: where it starts (the menu, a scene, a
/// level), who gives the input (a person, the bot, a replayed timeline), when it is over, and
/// what it leaves behind (the summary line with its state hash, the state dump, the recording).
/// The headless and the window runner both drive their runs through it.
class PlaySession {
  public:
    /// Reads the replayed file and checks the options that go together; nothing, and `error`
    /// naming the file, flag or field, on a fault.
    static std::unique_ptr<PlaySession> open(const AppOptions& options, std::string& error);

    uint64_t seed() const { return timeline_.seed; }
    float frameSeconds() const { return timeline_.frameSeconds; }
    /// No ad network fills: --offline, --ads off, or a timeline recorded so.
    bool offline() const { return timeline_.start.offline; }
    /// Someone other than a person gives the input (the bot or a timeline): the run steps on a
    /// fixed frame time so it can be played again exactly.
    bool piloted() const { return pilotMode_ != RunPilot::Mode::None; }
    /// A run of one level (--level, the bot, a replay): it ends with the outcome line.
    bool reportsOutcome() const { return piloted() || timeline_.start.level.has_value(); }

    /// The ad settings: the options' file in their mode, off for an offline run.
    AdSettings adSettings() const;

    /// Loads the first scene. A level run (--level, the bot's, a replay's) enters its level
    /// from the menu: it runs one frame (the pistol in hand, the first coins, as a player coming
    /// from it has them), its banner is hidden as the menu's level start hides it, and the
    /// level's scene is loaded from there. Other runs start as the command line says
    /// (`otherwise` without --scene or --level). False, and `error`, when there is no such scene
    /// or it cannot be built.
    bool start(engine::Runtime& runtime, std::string& error, int otherwise = 0);
    /// The input of `frame` (0 = the first frame stepped), right before stepping it.
    void beforeFrame(long long frame);
    /// The run is over after `frames` frames: the bot's level has ended and the outcome's
    /// effects have all happened (one frame after the end panel shows: the completion paid and
    /// shown, time stopped), the timeline's frames are played, or the frame limit is reached.
    /// Asked once before each frame.
    bool done(const engine::Runtime& runtime, long long frames);
    /// The frames a headless run lasts at most.
    long long frameLimit() const;

    /// Prints the outcome line, writes the state dump and the recording, after the final save
    /// (`saved`: it put every value on disk), which both tell. The exit code: 0, or 1 when the
    /// save failed, a file could not be written or a replay ended in another state than recorded.
    int finish(const engine::Runtime& runtime, const engine::PreferenceStore& store, long long frames, bool saved);

  private:
    /// A level run that does not name its own first scene (the bot's and a replay's always
    /// enter from their start scene).
    bool entersLevelFromMenu() const;
    /// Enters `level` as from the menu; false with `error` (a faulty level file: its file and
    /// byte) when it cannot.
    bool startLevel(engine::Runtime& runtime, int level, std::string& error);
    /// A run started with automatic firing off saves that choice before the level reads it.
    void applyFiringChoice() const;
    PlaySession(AppOptions options, InputTimeline timeline, RunPilot::Mode mode)
        : options_(std::move(options)), timeline_(std::move(timeline)), pilotMode_(mode) {}

    AppOptions options_;
    InputTimeline timeline_;
    RunPilot::Mode pilotMode_;
    std::unique_ptr<RunPilot> pilot_;
    /// The frame count when the bot's level was first seen ended; -1 before.
    long long outcomeSeenAt_ = -1;
};
