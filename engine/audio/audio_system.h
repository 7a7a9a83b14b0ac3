#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/components_of_type.h"
#include "engine/core/math/vector3.h"
#include "engine/core/system.h"

namespace engine {

class AudioSource;

/// Owns the Mixer and, after the late frame hooks, pushes every active source's (from the
/// runtime's index of sources, never a search of the scene) volume, pitch, loop, mute,
/// distance to the listener and side of the listener (stereo pan by the listener's facing)
/// into its voices. Headless (the default) it then moves the voices on by the frame's unscaled
/// time, so clips end and isPlaying turns false; when an audio device pulls samples through
/// mixer().render() instead, the device's clock moves them. Sound runs on unscaled time:
/// pausing the game (time scale 0) does not stop music.
class AudioSystem : public System {
  public:
    /// Who moves the voices on. Frame: each frame, silently. FrameRendered: each frame, by
    /// rendering the frame's samples (a recording with no device; the same run gives the
    /// same samples). Device: an audio device calling mixer().render() on its thread.
    enum class Clock { Frame, FrameRendered, Device };
    /// How fast sound travels, m/s: a source that delays by distance is heard this late.
    static constexpr float kSpeedOfSound = 343;
    /// How far a source fully to one side turns the other ear down (0..1).
    static constexpr float kPanWidth = 0.8f;

    explicit AudioSystem(int sampleRate = 48000, int channels = 2);

    Mixer& mixer() { return mixer_; }
    /// Hands the playback clock to an audio device calling mixer().render() (on its thread).
    void setDeviceDriven(bool on) { clock_ = on ? Clock::Device : Clock::Frame; }
    void setClock(Clock clock) { clock_ = clock; }
    void onRender(Runtime& runtime) override;
    /// Buses group sources under one gain (a settings slider): bus 1..kBuses-1.
    static constexpr int kBuses = 4;
    /// Sets a bus's gain (clamped to 0..1); bus 0 and buses out of range are left alone.
    void setBusGain(int bus, float gain);
    float busGain(int bus) const;
    /// Ducks a bus (1..kBuses-1; others are left alone): its gain falls to `depth` (0..1) x the
    /// bus gain at once and stays there for `seconds` of unscaled time, then returns to full over
    /// kDuckRelease. A duck while one holds keeps the deeper depth and the later end, so calling
    /// this every frame holds a bus down for as long as the caller wants.
    void duck(int bus, float depth, float seconds);
    /// The bus's duck factor now (1 when not ducked): what its gain is multiplied by.
    float duckGain(int bus) const;
    /// Seconds a released duck takes to climb back to full gain (linearly, in dB).
    static constexpr float kDuckRelease = 0.35f;
    /// Seconds a one-shot of the source waits before it is heard: its distance to the listener
    /// over kSpeedOfSound when it delays by distance and there is a listener, else 0.
    float travelDelay(const AudioSource& source) const;

    /// The mixer settings of the source's main clip now: gain = volume (0 when muted),
    /// attenuated by distance to the listener in proportion to the spatial blend (a scene
    /// without a listener hears spatial sources unattenuated); pitch, loop and pause as set.
    Mixer::VoiceSettings mainSettingsFor(const AudioSource& source) const;
    /// As mainSettingsFor for a one-shot: gain also x volumeScale, never looping or paused.
    Mixer::VoiceSettings oneShotSettingsFor(const AudioSource& source, float volumeScale) const;

  private:
    struct Ears {
        Vector3 position;
        Vector3 right;
    };
    static std::optional<Ears> listener(Runtime& runtime);
    Mixer::VoiceSettings oneShotAt(const AudioSource& source, std::optional<Ears> ears, float volumeScale) const;
    Mixer::VoiceSettings mainAt(const AudioSource& source, std::optional<Ears> ears) const;
    void sync(AudioSource& source, std::optional<Ears> ears);
    void moveOn(double seconds);
    void releaseDucks(double seconds);
    float heardGain(int bus) const { return busGain(bus) * duckGain(bus); }

    struct Duck {
        float depth = 1;        // gain while held
        double holdUntil = 0;   // on clock_ seconds
        float gain = 1;         // now
    };

    Mixer mixer_;
    ComponentsOfType<AudioSource> sources_;
    Clock clock_ = Clock::Frame;
    std::array<float, kBuses> busGains_{1, 1, 1, 1};
    std::array<Duck, kBuses> ducks_{};
    double now_ = 0;  // unscaled seconds the system has rendered frames for
    double renderDebt_ = 0;  // output frames owed to FrameRendered, below one
    std::vector<float> block_;
};

}  // namespace engine
