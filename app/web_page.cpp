#include "app/web_page.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/window_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/sliced_work.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_library.h"
#include "game/data/json_text.h"

namespace {

/// Where the page mounts its persistent storage (IndexedDB) before the game starts.
constexpr const char* kSaveFolder = "/save";

/// The runner while its start-up's steps run, one an animation frame (no task of the page
/// holds the screen for all of them), then the started one: the page's calls reach gRunner only.
std::unique_ptr<WindowRunner> gStarting;
std::unique_ptr<WindowRunner> gRunner;
bool gSyncWanted = false;

/// Start-up's leftovers, done a slice at a time in tasks of their own between the frames, from
/// the first frame on: decoding the sounds not heard yet, which in one piece would hold a
/// phone's first picture back by a good part of a second (a sound played before its turn is
/// decoded as it starts, AudioClip says).
engine::SlicedWork gLeftovers;
/// A slice's budget: a slow phone's processor takes several times as long, and a task of the
/// page should stay well within a browser's 50 ms "long task" there. A clip's decoding, started
/// in the budget, runs to its end.
constexpr double kSliceSeconds = 0.003;
bool gSliceQueued = false;

void slice(void*) {
    gSliceQueued = false;
    gLeftovers.runSlice(kSliceSeconds);
}

// A slice in a task of its own after this frame's: the frame's task stays as short as it was.
void queueSlice() {
    if (gSliceQueued || gLeftovers.pending() == 0) return;
    gSliceQueued = true;
    emscripten_async_call(slice, nullptr, 0);
}

bool online() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

void sync() {
    gSyncWanted = false;
    EM_ASM({ Module.antlerSync(); });
}

void started();

// The next step of start-up; once the last is done, the game runs from the next frame on.
void startStep() {
    std::optional<int> code;
    if (gStarting->startStep(code)) return;
    if (!code && !gStarting->started()) code = 1;  // no window: WebGL 2 refused
    if (code) {
        std::fprintf(stderr, "the game could not start (exit code %d)\n", *code);
        emscripten_cancel_main_loop();
        gStarting.reset();
        return;
    }
    gRunner = std::move(gStarting);
    started();
}

void frame() {
    if (gStarting) {
        startStep();
        return;
    }
    const WindowRunner::FrameOutcome outcome = gRunner->frame();
    // The page's tests wait for the first frame; its time is the start-up's measure. The page
    // shows the game from its first picture on.
    EM_ASM({
        window.antlerFrames = (window.antlerFrames || 0) + 1;
        if (window.antlerFrames === 1) {
            window.antlerFirstFrameMs = performance.now();
            Module.antlerShown();
        }
    });
    queueSlice();
    if (gSyncWanted) sync();
    if (outcome != WindowRunner::FrameOutcome::Over) return;
    emscripten_cancel_main_loop();
    const int code = gRunner->finish();
    sync();
    EM_ASM({ Module.antlerEnded($0); }, code);
}

/// Each write of the store, into the page's journal at once (web/page.js says why).
void journalWrite(std::uint64_t write, std::string_view key, const engine::PreferenceValue& value) {
    struct Entry {
        char type;
        std::string text;
    };
    const Entry entry = std::visit(
        [](const auto& v) -> Entry {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) return {'i', std::to_string(v)};
            else if constexpr (std::is_same_v<T, float>) {
                char text[32];
                std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));  // round-trips a float
                return {'f', text};
            } else return {'s', v};
        },
        value);
    const std::string name(key);
    EM_ASM({ Module.antlerJournal.write($0, UTF8ToString($1), String.fromCharCode($2), UTF8ToString($3)); },
           static_cast<double>(write), name.c_str(), entry.type, entry.text.c_str());
}

/// One journal entry made again: false, writing nothing, where its type or value is not one
/// the journal writes (an entry damaged in the browser's storage).
bool replayWrite(engine::PreferenceStore& store, const std::string& key, const std::string& type,
                 const std::string& value) {
    if (key.empty() || (value.empty() && type != "s")) return false;
    char* end = nullptr;
    errno = 0;
    if (type == "i") {
        const long v = std::strtol(value.c_str(), &end, 10);
        if (*end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
        store.setInt(key, static_cast<int>(v));
    } else if (type == "f") {
        const float v = std::strtof(value.c_str(), &end);
        if (*end != '\0') return false;
        store.setFloat(key, v);
    } else if (type == "s") {
        store.setString(key, value);
    } else {
        return false;
    }
    return true;
}

/// The writes the page's journal kept since the store's file last reached the page's storage,
/// made again over what the file holds (the journal hears them anew, under this run's numbers).
void replayJournal(engine::PreferenceStore& store) {
    const int size = EM_ASM_INT({
        Module.antlerJournalText = Module.antlerJournal.pendingText();
        return lengthBytesUTF8(Module.antlerJournalText) + 1;
    });
    std::string text(static_cast<std::size_t>(size), '\0');
    EM_ASM({ stringToUTF8(Module.antlerJournalText, $0, $1); delete Module.antlerJournalText; }, text.data(), size);
    text.resize(std::strlen(text.c_str()));
    const nlohmann::json entries = nlohmann::json::parse(text, nullptr, false);
    if (!entries.is_array()) return;
    int replayed = 0, refused = 0;
    for (const nlohmann::json& e : entries) {
        if (e.is_array() && e.size() == 3 && e[0].is_string() && e[1].is_string() && e[2].is_string() &&
            replayWrite(store, e[0].get<std::string>(), e[1].get<std::string>(), e[2].get<std::string>())) {
            ++replayed;
        } else {
            ++refused;
        }
    }
    if (replayed > 0) {
        engine::Log::info("Preference store: " + std::to_string(replayed) +
                          " writes kept by the page since its storage last synced, made again");
    }
    if (refused > 0) {
        engine::Log::warning("Preference store: " + std::to_string(refused) +
                             " entries of the page's journal are not writes of ours (damaged): left out");
    }
}

// --- the phone's own services: its buzz, its screen lock, its tilt, its pause reasons -------

/// Look movement (the mouse's pixels) per degree the phone turns: at the default sensitivity
/// (4, times the mouse axis's 0.1 a pixel) the view turns as far as the phone.
constexpr float kTiltPixelsPerDegree = 2.5f;

// The game is paused while the page is hidden or held upright; either reason alone keeps it so.
bool gHidden = false;
bool gPortrait = false;

void applyPause() {
    if (!gRunner) return;
    gRunner->platform().setPaused(gHidden || gPortrait);
    gRunner->setHeld(gHidden || gPortrait);
}

engine::DeviceServices pageDevice() {
    return {
        [](int ms) { EM_ASM({ Module.antlerVibrate($0); }, ms); },
        [](bool on) { EM_ASM({ Module.antlerKeepAwake($0 !== 0); }, on ? 1 : 0); },
        [](bool on) { EM_ASM({ Module.antlerTiltLook($0 !== 0); }, on ? 1 : 0); },
        [] { EM_ASM({ Module.antlerAskTilt(); }); },
    };
}

void pressKey(SDL_Keycode key, SDL_Scancode scancode) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
}

}  // namespace

// Called by the page's script.
extern "C" {

/// The page was hidden or shown again: the game pauses, and before the page may be closed every
/// acknowledged write is committed and synced.
EMSCRIPTEN_KEEPALIVE void antler_page_hidden(int hidden) {
    // Kept for a game still starting: it starts paused when the page was hidden meanwhile.
    gHidden = hidden != 0;
    if (!gRunner) return;
    applyPause();
    if (hidden) {
        gRunner->store().flush();
        sync();
    }
}

/// The page is held upright (portrait) or sideways again: upright, the game waits under the
/// page's "turn your phone" card. Kept for a game not yet started.
EMSCRIPTEN_KEEPALIVE void antler_page_portrait(int portrait) {
    gPortrait = portrait != 0;
    applyPause();
}

/// The phone turned by `yawDegrees` (right positive) and `pitchDegrees` (up positive) since the
/// last report: look movement while the game wants the tilt, else nothing.
EMSCRIPTEN_KEEPALIVE void antler_tilt(float yawDegrees, float pitchDegrees) {
    if (!gRunner || !gRunner->platform().tiltLook()) return;
    auto* input = gRunner->runtime().getSystem<engine::InputSystem>();
    // Screen pixels run down: looking up is an upward movement.
    if (input) input->devices().addMouseMovement({yawDegrees * kTiltPixelsPerDegree, -pitchDegrees * kTiltPixelsPerDegree});
}

/// What the page's tests read of the phone's services, as JSON: paused, screen kept on, tilt
/// wanted, buzzes asked for, the game's seconds so far (unscaled), and the view's Euler angles
/// [pitch, yaw] in degrees (the main camera's, [] without one).
EMSCRIPTEN_KEEPALIVE const char* antler_device_json() {
    static std::string text;
    nlohmann::json state = nlohmann::json::object();
    if (gRunner) {
        const engine::Platform& p = gRunner->platform();
        state = {{"paused", p.paused()},
                 {"screenKeptOn", p.screenKeptOn()},
                 {"tiltLook", p.tiltLook()},
                 {"vibrations", p.vibrations().size()},
                 {"seconds", gRunner->runtime().time().unscaledTime},
                 {"view", nlohmann::json::array()}};
        if (const engine::Entity* camera = gRunner->runtime().find("Main Camera")) {
            const engine::Vector3 angles = camera->transform().eulerAngles();
            state["view"] = {angles.x, angles.y};
        }
    }
    text = state.dump();
    return text.c_str();
}

/// The phone's back gesture: the back key.
EMSCRIPTEN_KEEPALIVE void antler_back() {
    pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
}

/// The browser's network state changed.
EMSCRIPTEN_KEEPALIVE void antler_set_online(int on) {
    if (!gRunner) return;
    gRunner->platform().setReachability(on ? engine::NetworkReachability::ViaLocalAreaNetwork
                                           : engine::NetworkReachability::NotReachable);
}

/// The screen rectangle of the active object at `path` ("MainPanel/Play Button") as JSON
/// {x, y, width, height} in the page's pixels, or "" when there is none (the page's tests tap it).
EMSCRIPTEN_KEEPALIVE const char* antler_button_rect(const char* path) {
    static std::string text;
    text.clear();
    engine::Entity* e = gRunner ? gRunner->runtime().find(path) : nullptr;
    auto* rect = e ? e->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) return text.c_str();
    const engine::Rect r = rect->screenRect();
    const double scale = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    text = nlohmann::json{{"x", r.x / scale}, {"y", r.y / scale}, {"width", r.width / scale}, {"height", r.height / scale}}
               .dump();
    return text.c_str();
}

/// The sounds as JSON: {"clips": in the library, "waiting": not decoded yet, "voices": playing
/// in the mix}, {} before the game has started (the page's tests see a sound played before the
/// slices reach it heard).
EMSCRIPTEN_KEEPALIVE const char* antler_sounds_json() {
    static std::string text;
    nlohmann::json state = nlohmann::json::object();
    if (gRunner) {
        const std::shared_ptr<const SoundLibrary> library = SoundLibrary::shared();
        auto* audio = gRunner->runtime().getSystem<engine::AudioSystem>();
        state = {{"clips", library->size()},
                 {"waiting", library->undecoded().size()},
                 {"voices", audio ? audio->mixer().activeVoiceCount() : 0}};
    }
    text = state.dump();
    return text.c_str();
}

/// Every preference as JSON (the page's tests read the coins and the unlocked levels here).
EMSCRIPTEN_KEEPALIVE const char* antler_prefs_json() {
    static std::string text;
    nlohmann::json all = nlohmann::json::object();
    if (gRunner) {
        for (const auto& [key, value] : gRunner->store().snapshot())
            std::visit([&, &name = key](const auto& v) { all[name] = v; }, value);
    }
    text = JsonText::dump(all, "the preferences");
    return text.c_str();
}
}

int WebPage::run(AppOptions options) {
    // This build has no threads; its store lives where the page keeps its storage.
    options.noThreads = true;
    if (options.dataDir.empty()) options.dataDir = kSaveFolder;
    if (!online()) options.offline = true;
    options.width = EM_ASM_INT({ return window.innerWidth; });
    options.height = EM_ASM_INT({ return window.innerHeight; });
    gStarting = std::make_unique<WindowRunner>(options);
    gStarting->setEndsAtOutcome(!options.autoplay.empty() || !options.replay.empty());
    gStarting->setStoreOpened([](engine::PreferenceStore& store) {
        store.setWriteListener(journalWrite);
        replayJournal(store);
        store.setCommitListener([](std::uint64_t covered) {
            EM_ASM({ Module.antlerCommitted($0); }, static_cast<double>(covered));
            gSyncWanted = true;
        });
    });
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

namespace {

void started() {
    for (std::shared_ptr<const engine::AudioClip> clip : SoundLibrary::shared()->undecoded())
        gLeftovers.add([clip] { clip->decode(); });
    gRunner->showTouchControls();
    gRunner->platform().setDeviceServices(pageDevice());
    applyPause();
    antler_set_online(online() ? 1 : 0);
}

}  // namespace
