#pragma once
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// What a clip is before its samples exist: frames per second, channels and frames.
struct ClipLayout {
    int sampleRate = 44100;
    int channels = 1;
    size_t frames = 0;
};

/// A sound in memory, mono or stereo interleaved, at its own sample rate: float PCM (nominally
/// -1..1) as made, or 16-bit PCM as read from a file (half the memory; each sample reads as
/// pcm / 32767). Immutable once made; share it between sources with a shared_ptr.
///
/// A deferred clip knows its layout at once and makes its samples on first need (decode()), so
/// a program can start before every sound is decoded. Its length, rate and channels never
/// change, and the mixer decodes it when a voice of it starts: nothing that plays or times a
/// sound can tell when it was decoded.
class AudioClip {
  public:
    /// Makes a deferred clip's 16-bit samples, interleaved.
    using Decoder = std::function<std::vector<int16_t>()>;

    /// Takes the samples. A sample rate below 1, a channel count other than 1 or 2, or a sample
    /// count that is not whole frames logs an error and makes an empty clip (it plays silence
    /// of length 0).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    /// The same with 16-bit samples, kept as they are.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> pcm);
    /// A deferred clip of that layout (a layout that is not a sound makes an empty clip, as
    /// above). `decoder` runs once, at the first decode(); samples it makes beyond the layout's
    /// frames are dropped and missing ones are silence (logged), so the length holds.
    AudioClip(std::string name, ClipLayout layout, Decoder decoder);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Makes a deferred clip's samples if they are not made yet; nothing for any other clip.
    /// Any thread: a second caller waits for the first one's decoding.
    void decode() const;
    /// The samples exist (always true but for a deferred clip before its decode()).
    bool decoded() const { return decoded_.load(std::memory_order_acquire); }

    /// Name, frames per second, channels (1 or 2) and frames (samples per channel).
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frameCount() const { return count_ / static_cast<size_t>(channels_); }
    /// Length in seconds at pitch 1.
    float length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }
    /// The sample of a frame on a channel; a mono clip gives its one channel for either. Only
    /// once decoded() (the mixer reads voices it has decoded).
    float sample(size_t frame, int channel) const {
        const size_t i = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel % channels_);
        return pcm_.empty() ? samples_[i] : static_cast<float>(pcm_[i]) / 32767.0f;
    }
    /// Every sample, interleaved, as floats (a copy; decodes a deferred clip first).
    std::vector<float> samples() const;

  private:
    /// Keeps the layout when it is a sound; false (logged) otherwise.
    bool accept(int sampleRate, int channels, size_t count);

    std::string name_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    size_t count_ = 0;
    std::vector<float> samples_;
    // Filled in once by a deferred clip's decode(), before anything may read it.
    mutable std::vector<int16_t> pcm_;
    // A deferred clip's decoding: run once, then let go of (it may hold the file's bytes).
    mutable Decoder decoder_;
    mutable std::once_flag decodeOnce_;
    mutable std::atomic<bool> decoded_{true};
};

}  // namespace engine
