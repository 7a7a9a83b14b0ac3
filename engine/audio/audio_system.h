#pragma once
#include <optional>

#include "engine/audio/mixer.h"
#include "engine/core/components_of_type.h"
#include "engine/core/math/vector3.h"
#include "engine/core/system.h"

namespace engine {

class AudioSource;

/// Owns the Mixer and, after the late frame hooks, pushes every active source's (from the
/// runtime's index of sources, never a search of the scene) volume, pitch,
/// loop, mute and distance to the listener into its voices. Headless (the default) it then moves
/// the voices on by the frame's unscaled time, so clips end and isPlaying turns false; when an
/// audio device pulls samples through mixer().render() instead, the device's clock moves them.
/// Sound runs on unscaled time: pausing the game (time scale 0) does not stop music.
class AudioSystem : public System {
  public:
    explicit AudioSystem(int sampleRate = 48000, int channels = 2);

    Mixer& mixer() { return mixer_; }
    /// Hands the playback clock to an audio device calling mixer().render() (on its thread).
    void setDeviceDriven(bool on) { deviceDriven_ = on; }
    void onRender(Runtime& runtime) override;

    /// The mixer settings of the source's main clip now: gain = volume (0 when muted),
    /// attenuated by distance to the listener in proportion to the spatial blend (a scene
    /// without a listener hears spatial sources unattenuated); pitch, loop and pause as set.
    Mixer::VoiceSettings mainSettingsFor(const AudioSource& source) const;
    /// As mainSettingsFor for a one-shot: gain also x volumeScale, never looping or paused.
    Mixer::VoiceSettings oneShotSettingsFor(const AudioSource& source, float volumeScale) const;

  private:
    static std::optional<Vector3> listenerPosition(Runtime& runtime);
    static Mixer::VoiceSettings oneShotAt(const AudioSource& source, std::optional<Vector3> listener,
                                          float volumeScale);
    static Mixer::VoiceSettings mainAt(const AudioSource& source, std::optional<Vector3> listener);
    void sync(AudioSource& source, std::optional<Vector3> listener);

    Mixer mixer_;
    ComponentsOfType<AudioSource> sources_;
    bool deviceDriven_ = false;
};

}  // namespace engine
