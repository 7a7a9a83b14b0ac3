/*
 * Connects the engine's mixer to an SDL output device that pulls sound from its own thread.
 * Opening starts SDL audio, creates the device and marks the audio system as device-driven before
 * unpausing; destruction undoes this. In between, each callback turns SDL's byte count into
 * frames, then mixes and clamps in place.
 */
#include "engine/platform/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioSystem& audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("sound: no audio: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(audio));
    SDL_AudioSpec want{};
    want.freq = audio.mixer().sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(audio.mixer().channels());
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = d.get();
    // No changes allowed: SDL converts, so the mixer's rate and layout hold on every device.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (d->device_ == 0) {
        Log::warning(std::string("sound: no output device: ") + SDL_GetError());
        // With device_ at 0 the destructor returns early, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so the flag is set before the first callback can run.
    audio.setDeviceDriven(true);
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    // Closing comes first: once it returns, SDL no longer runs the callback that uses this object.
    SDL_CloseAudioDevice(device_);
    audio_.setDeviceDriven(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioDevice::fill(Mixer& mixer, float* out, size_t frames) {
    mixer.render(out, frames);
    const size_t samples = frames * static_cast<size_t>(mixer.channels());
    for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SdlAudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    Mixer& mixer = d->audio_.mixer();
    // For stereo, 8192 bytes / 4 / 2 gives 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(mixer.channels());
    fill(mixer, reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
