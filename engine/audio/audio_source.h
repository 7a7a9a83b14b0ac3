#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace engine {

class AudioSystem;

/// How a spatial source fades with distance beyond minDistance. Logarithmic: gain
/// minDistance / distance, held from maxDistance on. Linear: from 1 at minDistance to 0 at
/// maxDistance.
enum class AudioRolloff { Logarithmic, Linear };

/// Plays clips from an entity through the AudioSystem's mixer: one main clip (play, pause,
/// stop, loop, time) plus any number of one-shots layered over it. Settings changed while
/// playing apply from the next mix. Needs an AudioSystem in the runtime; without one, play
/// logs an error and nothing plays.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    /// A copy (cloning) has the settings but none of the playing sounds.
    AudioSource(const AudioSource& o);

    std::shared_ptr<const AudioClip> clip;
    /// Playback rate by resampling: 2 plays twice as fast and an octave higher (0..3).
    float pitch = 1;
    bool loop = false;
    /// Starts the main clip whenever the source is enabled.
    bool playOnWake = true;
    /// Silences every sound of the source; they keep moving.
    bool mute = false;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    /// One-shots are heard as late as sound takes to come from the source to the listener
    /// (AudioSystem::kSpeedOfSound): a far shot or blast arrives after it is seen.
    bool delayByDistance = false;
    /// The AudioSystem bus it plays through: the bus's gain multiplies its volume (0, the
    /// master bus, is always 1).
    int bus = 0;

    /// Plays a clip once at a point in the world from a source made for it: fully 3D, heard
    /// as late as sound takes to arrive, at `volume`, audible to `maxDistance` metres; the
    /// source's object ("One Shot Audio") removes itself once the clip has been heard. Returns
    /// that source (null with no AudioSystem or no clip).
    static AudioSource* playClipAtPoint(Runtime& runtime, std::shared_ptr<const AudioClip> clip, Vector3 position,
                                        float volume = 1, float maxDistance = 300);

    /// Offers "Play", "Stop" and "Pause" to bindings and messages.
    static void describe(OperationTable& ops);
    /// Plays the clip when playOnWake is set.
    void onEnable() override;
    /// Stops every sound of the source: a hidden or destroyed object falls silent.
    void onDisable() override;

    float volume() const { return volume_; }
    /// Stored clamped to 0..1 (NaN reads as 0): what a volume read back from the source means.
    void setVolume(float volume);
    /// 0 = heard the same everywhere, 1 = fully attenuated by distance; stored clamped to 0..1.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);

    /// (Re)starts the main clip from its beginning (or from the time set while stopped).
    void play();
    /// Stops the main clip and every one-shot.
    void stop();
    /// Holds the main clip where it is; play() restarts it, unpause() resumes it.
    void pause();
    void unpause();
    /// Plays a clip once over whatever plays, at volume x volumeScale, after delaySeconds (and
    /// the travel time when delayByDistance is set); stop() ends it too.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1, float delaySeconds = 0);
    /// True while the main clip plays (not paused, not ended); one-shots do not count.
    bool isPlaying() const;
    /// Seconds into the main clip.
    float time() const;
    /// Moves the playing main clip, or sets where the next play() starts.
    void setTime(float seconds);

  private:
    friend class AudioSystem;
    using OneShot = std::pair<Mixer::VoiceId, float>;  // voice, volume scale

    AudioSystem* system() const;

    float volume_ = 1;
    float spatialBlend_ = 0;
    Mixer::VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    float startTime_ = 0;
};

}  // namespace engine
