#pragma once
#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/audio_out.h"
#include "app/store_owner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/math/vector3.h"
#include "engine/core/runtime.h"
#include "engine/input/touch_controls.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/ads/ad_screen.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_audio_device.h"
#include "engine/platform/sdl_event_mapper.h"
#include "engine/platform/window.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/font.h"
#include "engine/render/picture_atlas.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_settings.h"

/// What one run in the window opens and holds: the window, the store, the font and pictures, the
/// runtime with its systems and the sound device, closed in the order of its members.
struct WindowSession {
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

    ~WindowSession() {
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

    /// The game's one list of systems, with what a display adds; then the window's own devices
    /// (timed runs and runs without threads step the ad networks' clock with the frames; a
    /// `recording` path records the mix there).
    void addSystems(const AdSettings& adSettings, bool timed, bool manualAds, const std::filesystem::path& recording);
    /// While a full-screen ad is up it takes every touch, click and key, as on a phone: true when
    /// the event was the ad's and must not reach the game.
    bool adTakes(const SDL_Event& e);
    /// The read-out's key, and the pointer taken for mouse look and given back (not in a timed run).
    void developerKeys(const SDL_Event& e, bool timed);
};
