#pragma once
#include <cstddef>
#include <memory>

namespace engine {

class AudioSystem;
class Mixer;

/// The sound card: an SDL audio device at the mixer's rate and channel count that pulls every
/// playing voice from the mixer on SDL's audio thread. While it is open the AudioSystem leaves
/// the playback clock to it. Open and close on the main thread.
class SdlAudioDevice {
public:
    /// Opens the default output device; nullptr (logged) when there is none: the game then
    /// runs silent, its sources still playing on the headless clock.
    static std::unique_ptr<SdlAudioDevice> open(AudioSystem& audio);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Stops pulling while the game is in the background, and starts again.
    void setPaused(bool paused);
    /// What the device thread runs: `frames` frames of the mixer into `out`, each sample kept
    /// inside -1..1 so loud moments saturate instead of wrapping.
    static void fill(Mixer& mixer, float* out, size_t frames);

private:
    explicit SdlAudioDevice(AudioSystem& audio) : audio_(audio) {}
    static void callback(void* self, unsigned char* stream, int bytes);

    AudioSystem& audio_;
    unsigned device_ = 0;
};

}  // namespace engine
