#include "app/window_runner.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/camera_shots.h"
#include "app/device_probe.h"
#include "app/exit_signals.h"
#include "app/game_assets.h"
#include "app/game_build_list.h"
#include "app/play_session.h"
#include "app/progress_notice.h"
#include "app/scripted_input.h"
#include "app/start_clock.h"
#include "app/store_owner.h"
#include "app/window_session.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/ads/ad_screen.h"
#include "engine/platform/asset_reader.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_audio_device.h"
#include "engine/platform/sdl_event_mapper.h"
#include "engine/platform/window.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/cpu_rasteriser.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/font.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/pixel_image.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "framework/hud/screen_overlay_painter.h"
#include "framework/hud/screen_text_painter.h"
#include "framework/player/mouse_look.h"
#include "game/art/picture_recipes.h"
#include "game/player/scope_overlay_painter.h"
#include "game/data/quality_choice.h"
#include "game/scenes/game_systems.h"
#include "game/scenes/quality_governor.h"

namespace {

using Clock = std::chrono::steady_clock;
using Session = WindowSession;

constexpr int kScreenshotFrames = 10;
constexpr int kBenchWarmupFrames = 30;
constexpr int kBenchFrames = 600;
// How long the benchmark waits, in frames, for a full-screen ad over the level to close.
constexpr int kBenchMostCoveredFrames = 1800;
// The median, 95th percentile and worst of a run of frame times (seconds).
struct FrameSpread {
    double median = 0, p95 = 0, worst = 0;
    static FrameSpread of(std::vector<double> times) {
        if (times.empty()) return {};
        std::sort(times.begin(), times.end());
        const auto at = [&](double share) {
            return times[std::min(times.size() - 1, static_cast<size_t>(share * static_cast<double>(times.size())))];
        };
        return {at(0.5), at(0.95), times.back()};
    }
};

// An image asking for a picture the atlas lacks draws a plain rectangle, like any placeholder:
// each scene names such pictures once, as it arrives.
void reportUnknownPictures(const engine::Runtime& runtime, const engine::PictureAtlas* pictures) {
    // With no atlas at all, where the pictures were read says why.
    if (!pictures) return;
    const auto known = [pictures](std::string_view name) { return pictures->find(name) != nullptr; };
    for (const std::string& name : engine::UiRenderer::unknownPictures(runtime, known))
        engine::Log::error("scene \"" + runtime.activeSceneName() + "\": no picture is named \"" + name + "\"");
}

}  // namespace

// Everything one run in the window holds between its frames.
struct WindowRunner::State {
    std::unique_ptr<PlaySession> play;
    Session s;
    bool timed = false;
    bool fixedStep = false;
    std::vector<ScriptedInput::Timed> presses, taps;
    long long frameLimit = -1;
    long long frame = 0;
    long long stepped = 0;
    int exitCode = 0;
    Clock::time_point last;
    // Frames the benchmark has seen the level's view drawn (not covered by an ad).
    int benchShown = 0;
    double benchSeconds = 0, worstFrame = 0;
    std::vector<double> benchFrames;
    // The time from the frame before to this one's start, as the display paces it (in a
    // browser: the animation frames' spacing, which the page's own work does not show).
    std::vector<double> benchIntervals;
    int benchMaxDrawCalls = 0;
    int64_t benchTriangles = 0;
    std::vector<std::pair<long long, engine::PixelImage>> series;
    QualityGovernor quality;
    // The build index whose pictures were last checked.
    int picturesChecked = -1;
};

// The quality step into the picture, watching the frames but in a measured run, and the command
// line's own switches over it.
void WindowRunner::drawAtQuality(State& st, float frameSeconds) {
    engine::RenderSettings& settings = st.s.renderer->settings();
    st.quality.frame(*st.s.runtime, frameSeconds, !st.timed);
    if (options_.renderScale) settings.renderScale = *options_.renderScale;
    if (options_.noShadows) settings.shadows = false;
}

WindowRunner::WindowRunner(AppOptions options) : options_(std::move(options)) {}

WindowRunner::~WindowRunner() = default;

std::optional<int> WindowRunner::run() {
    if (auto code = start()) return code;
    if (!state_) return std::nullopt;
    for (FrameOutcome outcome = frame(); outcome != FrameOutcome::Over; outcome = frame()) {
        if (outcome == FrameOutcome::Paused) SDL_WaitEventTimeout(nullptr, 100);
    }
    return finish();
}

std::optional<int> WindowRunner::start() {
    std::optional<int> code;
    while (startStep(code)) {
    }
    return code;
}

const WindowRunner::StartStep WindowRunner::kStartSteps[] = {
    &WindowRunner::openWindow,   &WindowRunner::openStore, &WindowRunner::readFont,
    &WindowRunner::readPictures, &WindowRunner::openGame,  &WindowRunner::startPlay,
};

bool WindowRunner::startStep(std::optional<int>& code) {
    constexpr size_t kSteps = std::size(kStartSteps);
    if (nextStep_ >= kSteps) return false;
    if (!starting_) starting_ = std::make_unique<State>();
    code = (this->*kStartSteps[nextStep_++])(*starting_);
    // Ended: a fault's code, no window (the caller then runs headless), or started: the last
    // step hands the run over.
    if (code || !starting_->s.window || nextStep_ == kSteps) {
        if (!code && starting_->s.window) {
            starting_->last = Clock::now();
            state_ = std::move(starting_);
        }
        starting_.reset();
        nextStep_ = kSteps;
    }
    return nextStep_ < kSteps;
}

std::optional<int> WindowRunner::openWindow(State& st) {
    std::string error;
    st.play = PlaySession::open(options_, error);
    if (!st.play) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    st.timed = !options_.screenshot.empty() || options_.benchRender;
    // The bot and a replay step on the recorded frame time, with the ad clock stepped by the
    // frames, so a run watched here is the run a headless replay plays.
    st.fixedStep = st.timed || st.play->piloted();
    engine::WindowOptions windowOptions;
    windowOptions.title = "Antler Ridge";
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    // Measured and captured frames must not wait for the display.
    windowOptions.vsync = !st.timed;
    st.s.window = engine::Window::open(windowOptions);
    return std::nullopt;
}

std::optional<int> WindowRunner::openStore(State& st) {
    st.s.store = std::make_unique<StoreOwner>(options_, StoreOwner::folderFor(options_), storeOpened_);
    if (st.s.store->start() == StoreOwner::Start::AlreadyRunning) {
        std::fprintf(stderr, "%s\n", StoreOwner::kAlreadyRunning);
        return 1;
    }
    return std::nullopt;
}

std::optional<int> WindowRunner::readFont(State& st) {
    engine::AssetReader::setRoot(GameAssets::root());
    st.s.font = GameAssets::font();
    return std::nullopt;
}

std::optional<int> WindowRunner::readPictures(State& st) {
    st.s.pictures = GameAssets::pictures();
    return std::nullopt;
}

std::optional<int> WindowRunner::openGame(State& st) {
    Session& s = st.s;
    s.runtime = std::make_unique<engine::Runtime>();
    s.runtime->setWorkerThreads(!options_.noThreads);
    s.runtime->random().reseed(st.play->seed());
    // Without threads the ad networks' events are stepped with the frames too.
    s.addSystems(st.play->adSettings(), st.fixedStep, options_.noThreads, options_.audioOut);
    // Pictures of a load show each of its steps; piloted runs take a load over in one frame.
    s.runtime->setLoadsShowEveryStep(st.timed && !st.play->piloted());
    // A screenshot shows the game's whole look, whatever the machine that takes it.
    QualityChoice::setDeviceStart(options_.screenshot.empty() ? QualityCatalogue::forDevice(DeviceProbe::traits())
                                                              : Quality::High);
    if (const auto asked = QualityCatalogue::named(options_.quality)) QualityChoice::save(*asked);
    drawAtQuality(st, 0);
    s.renderer->setFont(s.font.get());
    // The texture has every level now; the glyphs stay for laying text out.
    if (s.font) s.font->dropPixels();
    s.renderer->setPictures(s.pictures.get());
    // The texture has them now: 4 MB less to keep.
    if (s.pictures) s.pictures->dropPixels();
    s.overlay.setVisible(options_.debugOverlay || options_.npcGizmos);
    if (options_.touchControls) s.touch->setVisible(true);
    s.resized();
    addPainters(st);
    handleWindowEvents(st);
    return std::nullopt;
}

void WindowRunner::addPainters(State& st) {
    Session& s = st.s;
    s.renderer->addOverlay([&s](engine::Runtime& runtime, engine::Painter2D& painter) {
        if (!s.renderer->settings().drawScene) {
            // A full-screen ad covers the game: only it and the debug read-out are painted.
            engine::UiRenderer::paintAds(*s.ads, painter);
            s.overlay.paint(painter, s.renderer->stats());
            return;
        }
        // The scope belongs to the view, under everything else painted.
        ScopeOverlayPainter::paint(runtime, painter);
        // The read-outs and the controls hint belong to the view, under the UI; a panel over the
        // view hides them with the HUD.
        const bool viewShown = !s.ui->frameCovered();
        if (viewShown) fw::ScreenTextPainter::paint(runtime, painter);
        engine::UiRenderer::paint(*s.ui, painter);
        engine::UiRenderer::paintTouchControls(*s.touch, painter);
        // Crosshair, hit marker and fades last: a fade to black covers the UI too. A panel over
        // the view hides what aims into it.
        fw::ScreenOverlayPainter::paint(runtime, painter, viewShown);
        // Over the menu and the HUD alike while progress cannot be saved.
        ProgressNotice::paint(painter, s.store->store().saveProblem());
        // An ad the networks show lies over the whole game.
        engine::UiRenderer::paintAds(*s.ads, painter);
        s.overlay.paint(painter, s.renderer->stats());
    });
}

void WindowRunner::handleWindowEvents(State& st) {
    Session& s = st.s;
    const bool timed = st.timed;
    // A phone may end a game in the background without warning: the window's event watch says
    // so on the thread that delivers the event, and the store commits there and then.
    s.platform->addPauseHandler([&s](bool paused) {
        if (paused) engine::Prefs::saveBeforeSuspend();
        s.systemPaused = paused;
        s.pauseSound();
    });
    s.platform->addBeforeQuitHandler([] { engine::Prefs::saveBeforeSuspend(); });
    s.window->addPauseHandler([&s](bool paused) { s.platform->setPaused(paused); });
    s.window->addEventListener([&s, timed](const SDL_Event& e) {
        if (s.adTakes(e)) return;
        s.events->handle(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.resized();
        s.developerKeys(e, timed);
    });
}

std::optional<int> WindowRunner::startPlay(State& st) {
    Session& s = st.s;
    std::string error;
    GameBuildList::add(*s.runtime, options_, st.play->adSettings(), true);
    // The benchmark times the gameplay scene unless told otherwise.
    if (!st.play->start(*s.runtime, error, options_.benchRender ? GameBuildList::kGameplayIndex : 0)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const int sceneIndex = s.runtime->activeSceneIndex();
    // The benchmark looks at the level as it is played, not at its briefing.
    for (const std::string& p : options_.press) st.presses.push_back(ScriptedInput::timed(p));
    if (options_.benchRender && st.presses.empty() && sceneIndex == GameBuildList::kGameplayIndex)
        st.presses.push_back({"Play Button"});
    for (const std::string& t : options_.tap) {
        st.taps.push_back(ScriptedInput::timed(t));
        if (!st.taps.back().at) {
            std::fprintf(stderr, "--tap '%s': expected X,Y@SECONDS\n", t.c_str());
            return 2;
        }
    }
    st.frameLimit = options_.frames                ? *options_.frames
                    : !options_.screenshot.empty() ? kScreenshotFrames
                    : options_.benchRender         ? kBenchWarmupFrames + kBenchFrames + kBenchMostCoveredFrames
                                                   : -1;
    return std::nullopt;
}

WindowRunner::FrameOutcome WindowRunner::frame() {
    State& st = *state_;
    Session& s = st.s;
    PlaySession& play = *st.play;
    if (st.frameLimit >= 0 && st.frame >= st.frameLimit) return FrameOutcome::Over;
    if (options_.benchRender && st.benchShown >= kBenchWarmupFrames + kBenchFrames) return FrameOutcome::Over;
    if (endsAtOutcome_ && play.done(*s.runtime, st.stepped)) return FrameOutcome::Over;
    s.window->pollEvents();
    if (s.window->quitRequested() || ExitSignals::received()) s.platform->quit();
    if (s.platform->quitRequested()) return FrameOutcome::Over;
    if ((s.window->paused() || held_) && !st.timed) {
        st.last = Clock::now();
        return FrameOutcome::Paused;
    }
    const auto now = Clock::now();
    const float real = std::chrono::duration<float>(now - st.last).count();
    st.last = now;
    s.overlay.recordFrame(real);
    if (options_.seconds && s.runtime->time().unscaledTime >= *options_.seconds) return FrameOutcome::Over;
    // The debug shapes show and hide with the read-out.
    s.renderer->setDebugShapesVisible(s.overlay.visible());
    // A full-screen ad hides the whole game: nothing under it is drawn.
    s.renderer->settings().drawScene = !s.adScreen->covering();
    // A panel over the view (pause, briefing, an outcome, the vault) leaves the thumbs' controls
    // out of reach, as its buttons are the only things to touch.
    s.touch->setSuspended(s.ui->frameCovered());
    drawAtQuality(st, real);
    play.beforeFrame(st.stepped++);
    s.runtime->step(st.fixedStep ? play.frameSeconds() : real);
    s.store->store().pump();
    if (const int scene = s.runtime->activeSceneIndex(); scene != st.picturesChecked) {
        st.picturesChecked = scene;
        reportUnknownPictures(*s.runtime, s.pictures.get());
    }
    const long long frame = st.frame++;
    // After the first frame every component has started: the level is set up, the player
    // stands at its start.
    const double elapsed = s.runtime->time().unscaledTime;
    for (ScriptedInput::Timed& p : st.presses) {
        if (p.done || (p.at ? *p.at > elapsed : frame != 0)) continue;
        ScriptedInput::press(*s.runtime, p.what);
        p.done = true;
    }
    for (ScriptedInput::Timed& t : st.taps) {
        if (t.done || *t.at > elapsed) continue;
        if (!ScriptedInput::click(t.what)) engine::Log::error("--tap '" + t.what + "': expected X,Y@SECONDS");
        t.done = true;
    }
    if (frame == 0) {
        ScriptedInput::show(*s.runtime, options_.show);
        if (options_.pitch) {
            if (auto* look = s.runtime->findObjectOfType<fw::MouseLook>()) {
                look->pitch = *options_.pitch;
                look->applyRotation();
            }
        }
        if (auto* input = s.runtime->getSystem<engine::InputSystem>()) {
            for (const std::string& button : options_.hold) input->virtualInput().setButton(button, true);
        }
        CameraShots::direct(*s.runtime, options_, &st.benchShown, kBenchFrames);
    }
    if (const bool shown = s.adScreen->covering(); shown != s.adShown) {
        s.adShown = shown;
        s.pauseSound();
    }

    if (options_.screenshotEvery > 0 && !options_.screenshot.empty() && frame % options_.screenshotEvery == 0)
        st.series.emplace_back(frame, s.renderer->capture());
    const bool lastFrame = st.frameLimit >= 0 && frame + 1 == st.frameLimit;
    if (lastFrame && !options_.screenshot.empty()) {
        st.exitCode = s.renderer->capture().writePng(options_.screenshot) ? 0 : 1;
        if (st.exitCode == 0) std::printf("screenshot: %s\n", options_.screenshot.string().c_str());
    }
    s.store->beforeShown();
    s.window->swap();
    s.store->shown();
    if (frame == 0) {
        // What a player waits for the first picture, counted from the process's start.
        std::printf("first frame: %.3f s after the process started\n", StartClock::secondsSinceStart());
        s.openSoundDevice();
    }
    // The benchmark times the level's view: frames under a full-screen ad (the start-up splash
    // lies over a level opened from the command line) are neither its warm-up nor timed.
    if (options_.benchRender && s.renderer->settings().drawScene && st.benchShown++ >= kBenchWarmupFrames) {
        const double took = std::chrono::duration<double>(Clock::now() - now).count();
        st.benchSeconds += took;
        st.benchFrames.push_back(took);
        st.benchIntervals.push_back(real);
        st.worstFrame = std::max(st.worstFrame, took);
        st.benchMaxDrawCalls = std::max(st.benchMaxDrawCalls, s.renderer->stats().drawCalls);
        st.benchTriangles = std::max(st.benchTriangles, s.renderer->stats().triangles);
    }
    return FrameOutcome::Go;
}

int WindowRunner::finish() {
    State& st = *state_;
    Session& s = st.s;
    int exitCode = st.exitCode;
    for (const auto& [frame, picture] : st.series) {
        const std::filesystem::path& last = options_.screenshot;
        const auto file = last.parent_path() / (last.stem().string() + "-" + std::to_string(frame) + ".png");
        if (!picture.writePng(file)) exitCode = 1;
    }
    if (options_.benchRender && !st.benchFrames.empty()) {
        const double frames = static_cast<double>(st.benchFrames.size());
        const FrameSpread work = FrameSpread::of(st.benchFrames), paced = FrameSpread::of(st.benchIntervals);
        std::printf(
            "bench-render: %dx%d, %.0f frames: %.1f fps, %.2f ms a frame (worst %.2f ms), "
            "at most %d draw calls and %lld triangles a frame; median frame %.2f ms (%.1f fps), scene scale %.2f\n",
            s.renderer->targetWidth(), s.renderer->targetHeight(), frames, frames / st.benchSeconds,
            st.benchSeconds / frames * 1000.0, st.worstFrame * 1000.0, st.benchMaxDrawCalls,
            static_cast<long long>(st.benchTriangles), work.median * 1000.0, work.median > 0 ? 1.0 / work.median : 0.0,
            static_cast<double>(s.renderer->settings().renderScale));
        std::printf(
            "bench-frames: work median %.2f p95 %.2f worst %.2f ms; paced median %.2f p95 %.2f worst %.2f ms "
            "(%.1f fps); quality %s\n",
            work.median * 1000.0, work.p95 * 1000.0, work.worst * 1000.0, paced.median * 1000.0,
            paced.p95 * 1000.0, paced.worst * 1000.0, paced.median > 0 ? 1.0 / paced.median : 0.0,
            QualityCatalogue::step(QualityChoice::current()).name.data());
    }
    std::printf("summary: frames=%llu time=%.3f\n",
                static_cast<unsigned long long>(s.runtime->time().frameCount), s.runtime->time().time);
    if (ExitSignals::received()) std::printf("stopped by %s\n", ExitSignals::receivedName());
    const bool saved = s.store->saveAll();
    if (st.play->piloted()) {
        const int played = st.play->finish(*s.runtime, s.store->store(), st.stepped, saved);
        exitCode = exitCode ? exitCode : played;
    } else if (!saved) {
        const int unsaved = ProgressNotice::reportUnsaved(s.store->store().saveProblem());
        exitCode = exitCode ? exitCode : unsaved;
    }
    return exitCode;
}

engine::Runtime& WindowRunner::runtime() {
    return *state_->s.runtime;
}

engine::PreferenceStore& WindowRunner::store() {
    return state_->s.store->store();
}

engine::Platform& WindowRunner::platform() {
    return *state_->s.platform;
}

void WindowRunner::showTouchControls() {
    state_->s.touch->setVisible(true);
}
