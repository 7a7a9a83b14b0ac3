#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Mixes playing voices into an interleaved float buffer at its own sample rate. A voice is one
/// clip playing with a gain, a pitch (by resampling: pitch 2 plays twice as fast, an octave up)
/// and a loop flag. Thread-safe: the game thread starts and tunes voices while an audio device
/// thread calls render(); headless, advance() moves voices on without producing sound.
class Mixer {
  public:
    using VoiceId = uint64_t;
    /// How a voice plays. Gain multiplies the samples (0 is silent but still moving); pitch is
    /// clamped to 0..kMaxPitch (0 holds the voice still).
    struct VoiceSettings {
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;  // silent and held where it is
    };
    static constexpr float kMaxPitch = 3;

    explicit Mixer(int sampleRate = 48000, int channels = 2);
    /// Output format: frames per second and interleaved channels (1 or 2).
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    /// Starts the clip at startSeconds into it. Returns the voice's id, or 0 (no voice) for a
    /// missing or empty clip or a start at or past its end.
    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                  double startSeconds = 0);
    /// Changes a voice's settings; an ended or unknown voice is ignored.
    void update(VoiceId voice, const VoiceSettings& settings);
    /// Moves a voice to seconds into its clip (clamped to the clip).
    void seek(VoiceId voice, double seconds);
    void stop(VoiceId voice);
    void stopAll();
    /// True until the voice is stopped or a non-looping voice reaches its clip's end.
    bool isActive(VoiceId voice) const;
    /// Seconds into its clip; 0 for a voice that is not active.
    double position(VoiceId voice) const;
    size_t activeVoiceCount() const;

    /// Writes `frames` frames (frames x channels floats) of every voice summed, then moves the
    /// voices on by that much. The buffer is overwritten, not added to; no clipping is applied.
    void render(float* interleaved, size_t frames);
    /// Moves every voice on by seconds of output time without producing samples.
    void advance(double seconds);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double frame;  // read position in the clip's frames
    };
    double stepOf(const Voice& v) const;
    bool mixInto(Voice& v, float* out, size_t frames) const;
    bool moveOn(Voice& v, double outputFrames) const;
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    int sampleRate_;
    int channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace engine
