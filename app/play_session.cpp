#include "app/play_session.h"

#include <cstdio>

#include "app/game_build_list.h"
#include "app/progress_notice.h"
#include "game/ads/ads_manager.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/bot/run_state.h"
#include "game/data/level_catalogue.h"
#include "game/scenes/level_data_loader.h"

namespace {

/// A headless run without --frames stops after this many frames; the bot's run at its outcome,
/// which the longest level's limit brings well before this.
constexpr long long kPlainFrames = 600;
constexpr float kPilotedSeconds = 600;

struct ModeName {
    const char* name;
    RunPilot::Mode mode;
};
constexpr ModeName kAutoplayModes[] = {
    {"hunt", RunPilot::Mode::Hunt}, {"idle", RunPilot::Mode::Idle}, {"human", RunPilot::Mode::Human}};

std::optional<RunPilot::Mode> autoplayMode(const std::string& name) {
    for (const ModeName& m : kAutoplayModes) {
        if (name == m.name) return m.mode;
    }
    return std::nullopt;
}

bool writeText(const std::filesystem::path& file, const std::string& text) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

// The dump with whether the final save put it on disk, as its first field.
std::string withSaved(std::string dump, bool saved) {
    const std::size_t open = dump.find('{');
    if (open != std::string::npos) dump.insert(open + 1, std::string("\n  \"saved\": ") + (saved ? "true" : "false") + ",");
    return dump;
}

}  // namespace

std::unique_ptr<PlaySession> PlaySession::open(const AppOptions& options, std::string& error) {
    InputTimeline timeline;
    RunPilot::Mode mode = RunPilot::Mode::None;
    if (!options.replay.empty()) {
        if (!options.autoplay.empty() || options.level || !options.scene.empty()) {
            error = "--replay: the file says where the run starts; leave out --autoplay, --level and --scene";
            return nullptr;
        }
        auto read = InputTimeline::load(options.replay, error);
        if (!read) return nullptr;
        timeline = std::move(*read);
        mode = RunPilot::Mode::Replay;
    } else {
        if (!options.autoplay.empty()) {
            auto m = autoplayMode(options.autoplay);
            if (!m) {
                error = "--autoplay: \"" + options.autoplay + "\" is not hunt, human or idle";
                return nullptr;
            }
            mode = *m;
            if (!options.level && options.scene.empty()) {
                error = "--autoplay: name the level to play with --level";
                return nullptr;
            }
        }
        timeline.seed = options.seed;
        timeline.frameSeconds = options.frameSeconds;
        timeline.start.level = options.level;
        timeline.start.scene = options.scene;
        timeline.start.offline = options.offline || options.ads == "off";
        timeline.start.manualFire = options.manualFire;
    }
    if (timeline.start.level && !isLevelIndex(*timeline.start.level)) {
        error =
            (options.replay.empty() ? std::string("--level") : options.replay.string() + ": start.level") +
            ": " + std::to_string(*timeline.start.level) + " is not a level (0.." +
            std::to_string(kLevelCount - 1) + ")";
        return nullptr;
    }
    if (!options.record.empty() && mode == RunPilot::Mode::None) {
        error = "--record: records the inputs of --autoplay or --replay";
        return nullptr;
    }
    return std::unique_ptr<PlaySession>(new PlaySession(options, std::move(timeline), mode));
}

AdSettings PlaySession::adSettings() const {
    AdSettings ads = GameBuildList::adSettings(options_);
    if (offline()) ads.mode = AdSettings::Mode::Off;
    return ads;
}

bool PlaySession::start(engine::Runtime& runtime, std::string& error, int otherwise) {
    // A piloted run must not depend on how fast a loading thread is.
    runtime.setLoadsWaitForWork(piloted());
    int scene = otherwise;
    if (pilotMode_ == RunPilot::Mode::Replay || entersLevelFromMenu()) {
        scene = timeline_.start.scene.empty() ? 0 : runtime.sceneIndex(timeline_.start.scene);
    } else {
        scene = GameBuildList::firstScene(runtime, options_, otherwise);
    }
    if (scene < 0) {
        error = "no scene named \"" + timeline_.start.scene + "\"";
        return false;
    }
    if (!runtime.loadSceneNow(scene)) {
        error = "the scene at build index " + std::to_string(scene) + " could not be built";
        return false;
    }
    applyFiringChoice();
    if (entersLevelFromMenu() && !startLevel(runtime, *timeline_.start.level, error)) return false;
    pilot_ = std::make_unique<RunPilot>(runtime, pilotMode_, timeline_.events, timeline_.seed);
    return true;
}

bool PlaySession::entersLevelFromMenu() const {
    return timeline_.start.level && (piloted() || timeline_.start.scene.empty());
}

bool PlaySession::startLevel(engine::Runtime& runtime, int level, std::string& error) {
    // The gameplay scene would play the nearest other level: a run asked for this one says why not.
    const LevelLoadResult file =
        LevelDataLoader::load(LevelDataLoader::fileFor(LevelDataLoader::assetFolder(), level), level);
    if (!file.level) {
        error = file.error;
        return false;
    }
    // The level is entered as from the menu: the menu's first frame writes what a player
    // coming from it always has (the pistol in hand, the first coins), and its level start the
    // choice and a usable look sensitivity, and takes the menu's banner away before the level
    // shows (it would lie over the play screen's bottom row); only its buttons, the loading
    // screen and its interstitial are skipped.
    runtime.step(frameSeconds());
    engine::Prefs::setInt("SelectLevel", level);
    applyFiringChoice();
    if (engine::Prefs::getFloat("GameSensitivityFinal") == 0.0f)
        engine::Prefs::setFloat("GameSensitivityFinal", 4.0f);
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
    if (runtime.loadSceneNow(GameBuildList::kGameplayIndex)) return true;
    error = "the gameplay scene could not be built";
    return false;
}

void PlaySession::applyFiringChoice() const {
    if (timeline_.start.manualFire) engine::Prefs::setInt("AutomaticFiringbool", 0);
}

void PlaySession::beforeFrame(long long frame) {
    if (pilot_) pilot_->beforeFrame(frame);
}

long long PlaySession::frameLimit() const {
    if (options_.frames) return *options_.frames;
    if (pilotMode_ == RunPilot::Mode::Replay) return timeline_.length();
    if (options_.seconds) return static_cast<long long>(*options_.seconds / frameSeconds() + 0.5f);
    return piloted() ? static_cast<long long>(kPilotedSeconds / frameSeconds()) : kPlainFrames;
}

bool PlaySession::done(const engine::Runtime& runtime, long long frames) {
    if (frames >= frameLimit()) return true;
    const bool endsAtOutcome = pilotMode_ == RunPilot::Mode::Hunt || pilotMode_ == RunPilot::Mode::Human ||
                               pilotMode_ == RunPilot::Mode::Idle;
    if (!endsAtOutcome || RunState::outcome(runtime) == RunOutcome::None) return false;
    // The panel shows in the frame the outcome is decided; its figures and the stopped time
    // follow in the next, so the run takes that one frame more.
    if (outcomeSeenAt_ < 0) outcomeSeenAt_ = frames;
    return frames > outcomeSeenAt_;
}

int PlaySession::finish(const engine::Runtime& runtime, const engine::PreferenceStore& store,
                        long long frames, bool saved) {
    int code = 0;
    const std::string state = RunState::hash(RunState::json(runtime, store, frames, false));
    if (!saved) code = ProgressNotice::reportUnsaved(store.saveProblem());
    if (!options_.dumpState.empty() &&
        !writeText(options_.dumpState, withSaved(RunState::json(runtime, store, frames, true), saved))) {
        std::fprintf(stderr, "--dump-state: %s cannot be written\n", options_.dumpState.string().c_str());
        code = 1;
    }
    if (!options_.record.empty() && pilot_) {
        InputTimeline recording = timeline_;
        recording.frames = frames;
        recording.endState = state;
        recording.events = pilot_->log();
        std::string error;
        if (!recording.save(options_.record, error)) {
            std::fprintf(stderr, "--record: %s\n", error.c_str());
            code = 1;
        }
    }
    if (pilotMode_ == RunPilot::Mode::Replay && !timeline_.endState.empty() && timeline_.endState != state) {
        std::fprintf(stderr, "replay: %s ended in state %s, recorded %s\n", options_.replay.string().c_str(),
                     state.c_str(), timeline_.endState.c_str());
        code = 1;
    }
    if (reportsOutcome()) {
        const RunFigures figures = RunState::figures(runtime);
        // A level whose file holds fewer animals than its target is not a fault of the player.
        if (figures.outcome != RunOutcome::Won && figures.inLevel &&
            figures.countableLeft < figures.remaining) {
            std::printf(
                "level %d holds %d countable animals for the %d still to hunt: it cannot be won yet\n",
                figures.level, figures.countableLeft, figures.remaining);
        }
        std::printf("%s saved=%s state=%s\n", RunState::summaryLine(figures).c_str(), saved ? "yes" : "no",
                    state.c_str());
        std::fflush(stdout);
    }
    return code;
}
