#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class MixRecorder;

/// Mixes playing voices into an interleaved float buffer at its own sample rate. A voice is one
/// clip playing with a gain, a pitch (by resampling: pitch 2 plays twice as fast, an octave up),
/// a pan and a loop flag, optionally after a delay.
///
/// Threads: the game thread starts, tunes and asks about voices; an audio device's thread calls
/// render(). render() never waits for the game thread: it mixes its own copy of the voices and
/// trades news with the game thread's table only when that is free (otherwise the block plays
/// with what it last saw, a few milliseconds late). Headless, advance() moves voices on without
/// producing sound, or render() is called on the game thread.
///
/// The master bus ends in a limiter: no output sample passes kCeiling however many voices sum.
/// At most maxVoices play; starting one more stops the quietest (the new one itself when it is
/// the quietest).
class Mixer {
  public:
    using VoiceId = uint64_t;
    /// How a voice plays. Gain multiplies the samples (0 is silent but still moving); pitch is
    /// clamped to 0..kMaxPitch (0 holds the voice still); pan -1 (left) .. 1 (right) turns the
    /// other side down, 0 plays both sides at full gain.
    struct VoiceSettings {
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;  // silent and held where it is
        float pan = 0;
    };
    static constexpr float kMaxPitch = 3;
    static constexpr size_t kDefaultMaxVoices = 48;
    /// The limiter's ceiling: 1.4 dB below full scale, so a peak between two samples stays under
    /// -1 dB of full scale too.
    static constexpr float kCeiling = 0.85f;

    explicit Mixer(int sampleRate = 48000, int channels = 2, size_t maxVoices = kDefaultMaxVoices);
    /// Output format: frames per second and interleaved channels (1 or 2).
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    /// Starts the clip at startSeconds into it; a negative start waits that long in silence
    /// first (sound on its way from afar). Returns the voice's id, or 0 (no voice) for a missing
    /// or empty clip, a start at or past its end, or a voice quieter than all of a full mixer's.
    /// A deferred clip not yet decoded is decoded here, first (AudioClip::decode).
    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                  double startSeconds = 0);
    /// Changes a voice's settings; an ended or unknown voice is ignored.
    void update(VoiceId voice, const VoiceSettings& settings);
    /// Moves a voice to seconds into its clip (clamped to the clip), ending any wait.
    void seek(VoiceId voice, double seconds);
    void stop(VoiceId voice);
    void stopAll();
    /// True until the voice is stopped, stolen or a non-looping voice reaches its clip's end
    /// (as far as the last rendered block tells).
    bool isActive(VoiceId voice) const;
    /// Seconds into its clip (negative while it waits); 0 for a voice that is not active.
    double position(VoiceId voice) const;
    size_t activeVoiceCount() const;
    /// Voices stopped so far to make room for louder ones.
    size_t stolenVoiceCount() const;

    /// Writes `frames` frames (frames x channels floats) of every voice summed and limited, then
    /// moves the voices on by that much. The buffer is overwritten, not added to. Call it from
    /// one thread at a time.
    void render(float* interleaved, size_t frames);
    /// Moves every voice on by seconds of output time without producing samples (game thread).
    void advance(double seconds);
    /// Every rendered block also goes to the recorder (null: none). The recorder must outlive
    /// the rendering; set it before rendering starts.
    void setRecorder(MixRecorder* recorder) { recorder_.store(recorder); }

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double frame;  // read position in the clip's frames
        double wait;   // output frames of silence before the clip starts
        bool ended = false;
        bool seekPending = false;  // the game thread moved it: the table's position wins
    };
    double stepOf(const Voice& v) const;
    bool mixInto(Voice& v, float* out, size_t frames) const;
    bool moveOn(Voice& v, double outputFrames) const;
    void limit(float* interleaved, size_t frames);
    void exchange();
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    int sampleRate_;
    int channels_;
    size_t maxVoices_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;   // the game thread's table, under mutex_; sorted by id
    std::vector<Voice> mixing_;   // the render thread's copy
    std::vector<Voice> scratch_;  // reused by exchange()
    VoiceId nextId_ = 1;
    size_t stolen_ = 0;
    float limiterGain_ = 1;
    float limiterRelease_;
    std::atomic<MixRecorder*> recorder_{nullptr};
};

}  // namespace engine
