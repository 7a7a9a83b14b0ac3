#include "app/window_session.h"

#include "engine/input/input_system.h"
#include "game/scenes/game_systems.h"

// The game's one list of systems, with what a display adds; then the window's own devices.
void WindowSession::addSystems(const AdSettings& adSettings, bool timed, bool manualAds,
                               const std::filesystem::path& recording) {
    // Timed runs step the ad networks' clock with the frames, so their pictures replay exactly;
    // so do runs without threads.
    const bool manual = timed || manualAds;
    const GameSystems systems = GameSystems::add(
        *runtime, {.ads = adSettings,
                     .adClock = manual ? engine::AdEventLoop::Mode::Manual : engine::AdEventLoop::Mode::Threaded,
                     .display = true});
    engine::TouchControls::bindDesktopKeys(systems.input->virtualInput());
    touch = systems.touch;
    ui = systems.ui;
    platform = systems.platform;
    ads = systems.ads;
    adScreen = std::make_unique<engine::AdScreen>(*ads, engine::Vector2{1280, 720});
    platform->setOpener([](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
    // Timed runs stay silent: a sound device's clock would make them differ run to run.
    audio = systems.audio;
    // A recording of the mix needs to know from the start which clock drives it.
    if (!timed && !recording.empty()) audioDevice = engine::SdlAudioDevice::open(*systems.audio);
    soundDeviceDue = !timed && recording.empty();
    if (!recording.empty()) audioOut = std::make_unique<AudioOut>(recording, *systems.audio, !audioDevice);
    renderer = systems.renderer;
    events = std::make_unique<engine::SdlEventMapper>(systems.input->devices(), ui);
}

// While a full-screen ad is up it takes every touch, click and key, as on a phone: a tap works
// its close button or the ad itself, the back key closes it where it may, and nothing reaches
// the game. Releases still pass, so nothing held stays held.
bool WindowSession::adTakes(const SDL_Event& e) {
    if (!adScreen->covering()) return false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) adScreen->tap(drawable(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN:
            adScreen->tap({e.tfinger.x * static_cast<float>(window->drawableWidth()),
                             e.tfinger.y * static_cast<float>(window->drawableHeight())});
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                adScreen->back();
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

// The read-out's key, and the pointer taken for mouse look and given back.
void WindowSession::developerKeys(const SDL_Event& e, bool timed) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) overlay.toggle();
    // Mouse look: a click into the world takes the pointer, Escape gives it back.
    if (!timed && e.type == SDL_MOUSEBUTTONDOWN &&
        !ui->raycast(engine::Vector2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)})) {
        window->setRelativeMouse(true);
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) window->setRelativeMouse(false);
}
