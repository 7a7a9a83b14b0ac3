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

#include "app/audio_out.h"
#include "app/camera_director.h"
#include "app/exit_signals.h"
#include "app/game_build_list.h"
#include "app/play_session.h"
#include "app/progress_notice.h"
#include "app/store_owner.h"
#include "app/start_clock.h"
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
/// Metres from a framed object to the camera.
constexpr float kFramingDistance = 7;

std::string assetRoot() {
    // Installed next to the program, or the source tree's own folder during development.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
        if (std::filesystem::exists(beside / "fonts")) return beside.string();
    }
    return ANTLER_ASSET_DIR;
}

// A folder of files the build makes: installed next to the program, or where the build wrote it.
std::filesystem::path builtFolder(const char* name, const char* built) {
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / "assets" / name;
        SDL_free(base);
        if (std::filesystem::exists(beside)) return beside;
    }
    return built;
}

// The font as the build baked it; without that file (its fault logged by name) the text is
// rasterised from the font itself, a tenth of a second slower to start.
std::unique_ptr<engine::Font> loadFont() {
    if (auto baked = engine::Font::loadBaked(builtFolder("glyphs", ANTLER_GLYPH_DIR) / "DejaVuSans.glyphs")) return baked;
    auto bytes = engine::AssetReader::read("fonts/DejaVuSans.ttf");
    return bytes ? engine::Font::fromBytes(std::move(*bytes)) : nullptr;
}

// The pictures the recipes name, from the files the build painted; a picture that cannot be
// read is reported by name and its images draw their plain colour.
std::unique_ptr<engine::PictureAtlas> loadPictures() {
    const auto bytes = engine::AssetReader::read("pictures/pictures.json");
    if (!bytes) return nullptr;
    std::string error;
    const auto recipes = PictureRecipes::parse(std::string(bytes->begin(), bytes->end()), "pictures/pictures.json", error);
    if (!recipes) {
        engine::Log::error(error);
        return nullptr;
    }
    return engine::PictureAtlas::load(builtFolder("pictures", ANTLER_PICTURE_DIR), recipes->names());
}

// An image asking for a picture the atlas lacks draws a plain rectangle, like any placeholder:
// each scene names such pictures once, as it arrives.
void reportUnknownPictures(const engine::Runtime& runtime, const engine::PictureAtlas* pictures) {
    // With no atlas at all, where the pictures were read says why.
    if (!pictures) return;
    const auto known = [pictures](std::string_view name) { return pictures->find(name) != nullptr; };
    for (const std::string& name : engine::UiRenderer::unknownPictures(runtime, known))
        engine::Log::error("scene \"" + runtime.activeSceneName() + "\": no picture is named \"" + name + "\"");
}

struct Session {
    std::unique_ptr<engine::Window> window;
    // Closed after the runtime, whose last writes it commits, and before the window.
    std::unique_ptr<StoreOwner> store;
    std::unique_ptr<engine::Font> font;
    std::unique_ptr<engine::PictureAtlas> pictures;
    // The runtime and its renderer go before the GL context does, the sound device before
    // the mixer it pulls from.
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::SdlAudioDevice> audioDevice;
    engine::AudioSystem* audio = nullptr;
    // The sound device opens once the first frame is up: opening it takes about a tenth of a
    // second that the first picture need not wait for.
    bool soundDeviceDue = false;
    std::unique_ptr<AudioOut> audioOut;
    std::unique_ptr<engine::SdlEventMapper> events;
    engine::Renderer* renderer = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::TouchControls* touch = nullptr;
    engine::Platform* platform = nullptr;
    engine::AdPlatform* ads = nullptr;
    std::unique_ptr<engine::AdScreen> adScreen;
    engine::DebugOverlay overlay;
    // The sound stops while the phone pauses the game and while a full-screen ad is up.
    bool systemPaused = false, adShown = false;

    void pauseSound() {
        if (audioDevice) audioDevice->setPaused(systemPaused || adShown);
    }
    void openSoundDevice() {
        if (!soundDeviceDue) return;
        soundDeviceDue = false;
        audioDevice = engine::SdlAudioDevice::open(*audio);
        pauseSound();
    }
    engine::Vector2 drawable(int x, int y) const {
        return {static_cast<float>(x) * static_cast<float>(window->drawableWidth()) / static_cast<float>(window->width()),
                static_cast<float>(y) * static_cast<float>(window->drawableHeight()) /
                    static_cast<float>(window->height())};
    }

    ~Session() {
        audioDevice.reset();
        std::string error;
        if (audioOut && !audioOut->finish(error)) std::fprintf(stderr, "--audio-out: %s\n", error.c_str());
        runtime.reset();
    }

    void resized() {
        const int w = window->drawableWidth(), h = window->drawableHeight();
        renderer->setTargetSize(w, h);
        ui->setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        touch->setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        adScreen->setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        events->setScreen(window->width(), window->height(), w, h);
    }
};

// The game's one list of systems, with what a display adds; then the window's own devices.
void addSystems(Session& s, const AdSettings& ads, bool timed, bool manualAds,
                const std::filesystem::path& audioOut) {
    // Timed runs step the ad networks' clock with the frames, so their pictures replay exactly;
    // so do runs without threads.
    const bool manual = timed || manualAds;
    const GameSystems systems = GameSystems::add(
        *s.runtime, {.ads = ads,
                     .adClock = manual ? engine::AdEventLoop::Mode::Manual : engine::AdEventLoop::Mode::Threaded,
                     .display = true});
    engine::TouchControls::bindDesktopKeys(systems.input->virtualInput());
    s.touch = systems.touch;
    s.ui = systems.ui;
    s.platform = systems.platform;
    s.ads = systems.ads;
    s.adScreen = std::make_unique<engine::AdScreen>(*s.ads, engine::Vector2{1280, 720});
    s.platform->setOpener([](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    // Timed runs stay silent: a sound device's clock would make them differ run to run.
    s.audio = systems.audio;
    // A recording of the mix needs to know from the start which clock drives it.
    if (!timed && !audioOut.empty()) s.audioDevice = engine::SdlAudioDevice::open(*systems.audio);
    s.soundDeviceDue = !timed && audioOut.empty();
    if (!audioOut.empty()) s.audioOut = std::make_unique<AudioOut>(audioOut, *systems.audio, !s.audioDevice);
    s.renderer = systems.renderer;
    s.events = std::make_unique<engine::SdlEventMapper>(systems.input->devices(), s.ui);
}

// The benchmark's camera: one slow lap round the level's clearing at eye height, 22 m out from
// where the player starts, looking out across the clearing's edge into the woods. It moves on
// with `shownFrames`, the frames the view has been on screen: it waits under an ad.
CameraDirector::Place benchLap(engine::Vector3 centre, const int* shownFrames) {
    return [centre, shownFrames](engine::Transform& camera, int) {
        const float a = static_cast<float>(*shownFrames) / static_cast<float>(kBenchFrames) * 6.2831853f;
        const engine::Vector3 out{std::cos(a), 0, std::sin(a)};
        const engine::Vector3 eye = centre + out * 22.0f;
        camera.setPosition(eye);
        camera.lookAt(eye + out * 10.0f + engine::Vector3{-out.z, 0, out.x} * 14.0f +
                      engine::Vector3{0, -1.2f, 0});
    };
}

// A screenshot's camera: stands a few metres from the target on the side the camera was on, at
// eye height, and looks at the target's middle.
CameraDirector::Place framing(engine::Handle<engine::Entity> target) {
    return [target](engine::Transform& camera, int) {
        if (!target) return;
        const engine::Vector3 at = target->transform().position() + engine::Vector3{0, 1.0f, 0};
        engine::Vector3 away = camera.position() - at;
        away.y = 0;
        away = away.sqrMagnitude() > 1e-4f ? away.normalized() : engine::Vector3{0, 0, -1};
        camera.setPosition(at + away * kFramingDistance + engine::Vector3{0, 0.7f, 0});
        camera.lookAt(at);
    };
}

// A screenshot's camera standing still at `eye`, looking at `target`.
CameraDirector::Place fixedView(engine::Vector3 eye, engine::Vector3 target) {
    return [eye, target](engine::Transform& camera, int) {
        camera.setPosition(eye);
        camera.lookAt(target);
    };
}

engine::Entity* playerCamera(engine::Runtime& runtime) {
    for (engine::Camera* c : runtime.findObjectsOfType<engine::Camera>()) {
        if (c->depth == 0) return &c->entity();
    }
    return nullptr;
}

// Takes the camera for the benchmark (its lap timed by `benchShown`) or a framed screenshot;
// nothing otherwise.
void directCamera(engine::Runtime& runtime, const AppOptions& options, const int* benchShown) {
    engine::Entity* camera = playerCamera(runtime);
    if (!camera) return;
    CameraDirector::Place place;
    if (options.view.size() == 6) {
        const auto& v = options.view;
        place = fixedView({v[0], v[1], v[2]}, {v[3], v[4], v[5]});
    } else if (!options.lookAt.empty()) {
        engine::Entity* target = runtime.find(options.lookAt);
        if (!target) {
            engine::Log::error("--look-at: no object named \"" + options.lookAt + "\"");
            return;
        }
        place = framing(target);
    } else if (options.benchRender) {
        place = benchLap(camera->transform().position(), benchShown);
    }
    if (!place) return;
    engine::Entity& director = runtime.createEntity("Camera Director");
    director.addComponentWith<CameraDirector>([&](CameraDirector& d) {
        d.camera = camera;
        d.place = std::move(place);
    });
}

// Presses the named button (an active one only, as a player could), logging a name that finds none.
void pressButton(engine::Runtime& runtime, const std::string& name) {
    engine::Entity* e = runtime.find(name);
    auto* button = e ? e->getComponent<engine::Button>() : nullptr;
    // A toggle is pressed as a tap flips it.
    auto* toggle = e && !button ? e->getComponent<engine::Toggle>() : nullptr;
    if (toggle) toggle->setIsOn(!toggle->isOn());
    if (!toggle && (!button || !button->press()))
        engine::Log::error("--press: no button \"" + name + "\" to press");
}

/// Something the command line asks for at a time of the run: a press or a click.
struct Timed {
    std::string what;
    /// Seconds of unscaled time in; none: after the first frame.
    std::optional<double> at;
    bool done = false;
};

// "NAME@S" or "NAME": the time comes after the last '@' when it reads as a number of seconds.
Timed timedOption(const std::string& option) {
    const auto at = option.rfind('@');
    if (at != std::string::npos) {
        char* end = nullptr;
        const std::string tail = option.substr(at + 1);
        const double seconds = std::strtod(tail.c_str(), &end);
        if (!tail.empty() && end && *end == '\0' && seconds >= 0) return {option.substr(0, at), seconds};
    }
    return {option, std::nullopt};
}

// A click at window point "X,Y", pushed into the window's event queue as the mouse makes it.
bool pushClick(const std::string& point) {
    int x = 0, y = 0;
    char comma = 0;
    std::istringstream in(point);
    if (!(in >> x >> comma >> y) || comma != ',' || !in.eof()) return false;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    return true;
}

// While a full-screen ad is up it takes every touch, click and key, as on a phone: a tap works
// its close button or the ad itself, the back key closes it where it may, and nothing reaches
// the game. Releases still pass, so nothing held stays held.
bool adTakes(Session& s, const SDL_Event& e) {
    if (!s.adScreen->covering()) return false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) s.adScreen->tap(s.drawable(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN:
            s.adScreen->tap({e.tfinger.x * static_cast<float>(s.window->drawableWidth()),
                             e.tfinger.y * static_cast<float>(s.window->drawableHeight())});
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                s.adScreen->back();
            return true;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_TEXTINPUT:
            return true;
        default:
            return false;
    }
}

// Activates the objects at the given paths, logging a path that finds none.
void showObjects(engine::Runtime& runtime, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const size_t slash = path.find('/');
        engine::Entity* root = runtime.find(path.substr(0, slash));
        engine::Transform* at = root ? &root->transform() : nullptr;
        if (at && slash != std::string::npos) at = at->find(std::string_view(path).substr(slash + 1));
        if (!at) {
            engine::Log::error("--show: no object at \"" + path + "\"");
            continue;
        }
        at->entity().setActive(true);
    }
}

// What the quality's start step goes by, of the device the window opened on (its GL context
// current). A browser hides its GL driver's name unless asked through the debug extension.
DeviceTraits deviceTraits() {
    DeviceTraits d;
#ifdef __EMSCRIPTEN__
// The page's script is reached through emscripten's macros, which spell its arguments $0, $1.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#pragma clang diagnostic ignored "-Wgnu-zero-variadic-macro-arguments"
    char renderer[256] = {};
    EM_ASM(
        {
            const info = GLctx.getExtension('WEBGL_debug_renderer_info');
            const name = String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
            stringToUTF8(name, $0, $1);
        },
        renderer, sizeof renderer);
    d.cpuRasteriser = engine::CpuRasteriser::named(renderer);
    d.cores = EM_ASM_INT({ return navigator.hardwareConcurrency || 0; });
    d.memoryGb = static_cast<float>(EM_ASM_DOUBLE({ return navigator.deviceMemory || 0; }));
    d.screenPixels = static_cast<long long>(EM_ASM_DOUBLE({
        const ratio = window.devicePixelRatio || 1;
        return screen.width * screen.height * ratio * ratio;
    }));
#pragma clang diagnostic pop
#else
    d.cpuRasteriser = engine::CpuRasteriser::current();
    d.cores = static_cast<int>(std::thread::hardware_concurrency());
    d.memoryGb = static_cast<float>(SDL_GetSystemRAM()) / 1024.0f;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) d.screenPixels = static_cast<long long>(mode.w) * mode.h;
#endif
    engine::Log::info(std::string("quality: a device like this starts at ") +
                      QualityCatalogue::step(QualityCatalogue::forDevice(d)).name.data() +
                      (d.cpuRasteriser ? " (its GL driver rasterises on the CPU)" : ""));
    return d;
}

// The read-out's key, and the pointer taken for mouse look and given back.
void developerKeys(Session& s, const SDL_Event& e, bool timed) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) s.overlay.toggle();
    // Mouse look: a click into the world takes the pointer, Escape gives it back.
    if (!timed && e.type == SDL_MOUSEBUTTONDOWN &&
        !s.ui->raycast(engine::Vector2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)})) {
        s.window->setRelativeMouse(true);
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) s.window->setRelativeMouse(false);
}

}  // namespace

// Everything one run in the window holds between its frames.
struct WindowRunner::State {
    std::unique_ptr<PlaySession> play;
    Session s;
    bool timed = false;
    bool fixedStep = false;
    std::vector<Timed> presses, taps;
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
    engine::AssetReader::setRoot(assetRoot());
    st.s.font = loadFont();
    return std::nullopt;
}

std::optional<int> WindowRunner::readPictures(State& st) {
    st.s.pictures = loadPictures();
    return std::nullopt;
}

std::optional<int> WindowRunner::openGame(State& st) {
    Session& s = st.s;
    s.runtime = std::make_unique<engine::Runtime>();
    s.runtime->setWorkerThreads(!options_.noThreads);
    s.runtime->random().reseed(st.play->seed());
    // Without threads the ad networks' events are stepped with the frames too.
    addSystems(s, st.play->adSettings(), st.fixedStep, options_.noThreads, options_.audioOut);
    // Pictures of a load show each of its steps; piloted runs take a load over in one frame.
    s.runtime->setLoadsShowEveryStep(st.timed && !st.play->piloted());
    // A screenshot shows the game's whole look, whatever the machine that takes it.
    QualityChoice::setDeviceStart(options_.screenshot.empty() ? QualityCatalogue::forDevice(deviceTraits())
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
        if (adTakes(s, e)) return;
        s.events->handle(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.resized();
        developerKeys(s, e, timed);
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
    for (const std::string& p : options_.press) st.presses.push_back(timedOption(p));
    if (options_.benchRender && st.presses.empty() && sceneIndex == GameBuildList::kGameplayIndex)
        st.presses.push_back({"Play Button"});
    for (const std::string& t : options_.tap) {
        st.taps.push_back(timedOption(t));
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
    for (Timed& p : st.presses) {
        if (p.done || (p.at ? *p.at > elapsed : frame != 0)) continue;
        pressButton(*s.runtime, p.what);
        p.done = true;
    }
    for (Timed& t : st.taps) {
        if (t.done || *t.at > elapsed) continue;
        if (!pushClick(t.what)) engine::Log::error("--tap '" + t.what + "': expected X,Y@SECONDS");
        t.done = true;
    }
    if (frame == 0) {
        showObjects(*s.runtime, options_.show);
        if (options_.pitch) {
            if (auto* look = s.runtime->findObjectOfType<fw::MouseLook>()) {
                look->pitch = *options_.pitch;
                look->applyRotation();
            }
        }
        if (auto* input = s.runtime->getSystem<engine::InputSystem>()) {
            for (const std::string& button : options_.hold) input->virtualInput().setButton(button, true);
        }
        directCamera(*s.runtime, options_, &st.benchShown);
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
