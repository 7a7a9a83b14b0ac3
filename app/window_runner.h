#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/app_options.h"

namespace engine {
class Platform;
class PreferenceStore;
class Runtime;
}  // namespace engine

/// Runs the game in its window: real-time frames drawn by the renderer, the preference store
/// saved when the game goes to the background, and the screenshot and render-benchmark modes.
/// The desktop runs it in one call (run); a browser page starts it and then steps it once per
/// animation frame (start, frame, finish).
class WindowRunner {
  public:
    enum class FrameOutcome { Go, Paused, Over };

    explicit WindowRunner(AppOptions options);
    ~WindowRunner();
    /// The process exit code, or nothing when no window could be opened (the caller then runs
    /// headless).
    std::optional<int> run();

    /// Opens the window, the store and the game's first scene. Nothing when the game runs (or no
    /// window could be opened: then no frame may be stepped), else the exit code of a run that
    /// cannot start (its reason printed).
    std::optional<int> start();
    /// start() a step at a time, for a caller that spreads it over frames so that no one task
    /// holds the screen long (a browser's page): each call runs the next step (opening the
    /// window, the store, reading the font, the pictures, making the runtime, the first scene).
    /// True while steps are left; false once started, or ended: `code` then as start() says.
    bool startStep(std::optional<int>& code);
    /// start() has made the run: frames may be stepped.
    bool started() const { return state_ != nullptr; }
    /// One frame: events, the game's step, the picture. Paused: the application is in the
    /// background and nothing was stepped; Over: the run has ended (call finish).
    FrameOutcome frame();
    /// The run's figures and outcome line, the store committed; the exit code.
    int finish();
    /// With true, a run of the bot or a replay is over when its level is (the web page, where
    /// nobody closes the window).
    void setEndsAtOutcome(bool on) { endsAtOutcome_ = on; }
    /// `opened` runs in start() once the store is open, before anything reads it (a page replays
    /// the writes its own journal kept since the file was last synced).
    void setStoreOpened(std::function<void(engine::PreferenceStore&)> opened) { storeOpened_ = std::move(opened); }
    /// While held (the page shows a card over the game), a frame steps and draws nothing, as in
    /// the background; the game's clock does not run on meanwhile.
    void setHeld(bool on) { held_ = on; }

    /// What the page around a started run reaches into.
    engine::Runtime& runtime();
    engine::PreferenceStore& store();
    engine::Platform& platform();
    void showTouchControls();

  private:
    struct State;
    void drawAtQuality(State& st, float frameSeconds);
    // start()'s steps, one for each thing it opens, in the order of kStartSteps.
    using StartStep = std::optional<int> (WindowRunner::*)(State&);
    static const StartStep kStartSteps[];
    std::optional<int> openWindow(State& st);
    std::optional<int> openStore(State& st);
    std::optional<int> readFont(State& st);
    std::optional<int> readPictures(State& st);
    std::optional<int> openGame(State& st);
    static void addPainters(State& st);
    static void handleWindowEvents(State& st);
    std::optional<int> startPlay(State& st);
    AppOptions options_;
    bool endsAtOutcome_ = false;
    std::function<void(engine::PreferenceStore&)> storeOpened_;
    bool held_ = false;
    std::unique_ptr<State> state_;
    // The run while start-up's steps make it, and the next step.
    std::unique_ptr<State> starting_;
    size_t nextStep_ = 0;
};
