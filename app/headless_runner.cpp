/*
 * Plays the game as a loop of fixed-length frames and turns the outcome into an exit code. The
 * session acts before each frame and decides when the run is over, while the store owner holds the
 * preferences. Systems join the runtime before the scenes, and the session starts once both are in
 * place. After the loop the order is save, then finish, then the sound file.
 */
#include "app/headless_runner.h"

#include <cstdio>
#include <memory>

#include "app/audio_out.h"
#include "app/exit_signals.h"
#include "app/game_build_list.h"
#include "app/play_session.h"
#include "app/progress_notice.h"
#include "app/store_owner.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/scenes/game_systems.h"

int HeadlessRunner::run() {
    std::string error;
    auto session = PlaySession::open(options_, error);
    if (!session) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    StoreOwner owner(options_, StoreOwner::folderFor(options_));
    if (owner.start() == StoreOwner::Start::AlreadyRunning) {
        std::fprintf(stderr, "%s\n", StoreOwner::kAlreadyRunning);
        return 1;
    }
    engine::PreferenceStore& store = owner.store();
    engine::Runtime runtime;
    runtime.setWorkerThreads(!options_.noThreads);
    // Seeded before systems and scenes are added, so that draws made from this generator during
    // their setup follow the session's seed too.
    runtime.random().reseed(session->seed());
    const AdSettings ads = session->adSettings();
    // Headless runs step the ad networks' clock with the frames, so a run replays exactly.
    const GameSystems systems = GameSystems::add(runtime, {.ads = ads});
    engine::Platform& platform = *systems.platform;
    std::unique_ptr<AudioOut> audioOut;
    if (!options_.audioOut.empty()) audioOut = std::make_unique<AudioOut>(options_.audioOut, *systems.audio, true);
    // Quitting from the menu ends the loop below, which then commits the store.
    platform.addBeforeQuitHandler([] { engine::Prefs::saveBeforeSuspend(); });
    GameBuildList::add(runtime, options_, ads, false);
    if (!session->start(runtime, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::printf("headless: %s, seed %llu\n", runtime.activeSceneName().c_str(),
                static_cast<unsigned long long>(session->seed()));

    // Without a screen, the notice a player would see is printed whenever it changes.
    ProgressNotice notice;
    long long frames = 0;
    // Checked before each frame: a session already done runs none, and a quit or signal that comes
    // during a frame lets that frame finish and count.
    while (!session->done(runtime, frames) && !platform.quitRequested() && !ExitSignals::received()) {
        session->beforeFrame(frames);
        runtime.step(session->frameSeconds());
        store.pump();
        // Nothing is presented here, so the two calls that stand around a frame's showing follow
        // each other directly.
        owner.beforeShown();
        owner.shown();
        if (notice.changed(store.saveProblem())) std::printf("notice: %s\n", notice.text().c_str());
        ++frames;
    }
    if (platform.quitRequested()) std::printf("quit from the menu\n");
    if (ExitSignals::received()) std::printf("stopped by %s\n", ExitSignals::receivedName());
    std::printf("summary: frames=%lld time=%.3f\n", frames, runtime.time().time);
    const bool saved = owner.saveAll();
    int code = session->finish(runtime, store, frames, saved);
    if (audioOut && !audioOut->finish(error)) {
        std::fprintf(stderr, "--audio-out: %s\n", error.c_str());
        // A failed sound file turns 0 into 1 but keeps an earlier failure code: 2 stays 2.
        code = code == 0 ? 1 : code;
    }
    return code;
}
