#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory, mono or stereo interleaved, at its own sample rate: float PCM (nominally
/// -1..1) as made, or 16-bit PCM as read from a file (half the memory; each sample reads as
/// pcm / 32767). Immutable once made; share it between sources with a shared_ptr.
class AudioClip {
  public:
    /// Takes the samples. A sample rate below 1, a channel count other than 1 or 2, or a sample
    /// count that is not whole frames logs an error and makes an empty clip (it plays silence
    /// of length 0).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    /// The same with 16-bit samples, kept as they are.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> pcm);

    /// Name, frames per second, channels (1 or 2) and frames (samples per channel).
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frameCount() const { return count_ / static_cast<size_t>(channels_); }
    /// Length in seconds at pitch 1.
    float length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }
    /// The sample of a frame on a channel; a mono clip gives its one channel for either.
    float sample(size_t frame, int channel) const {
        const size_t i = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel % channels_);
        return pcm_.empty() ? samples_[i] : static_cast<float>(pcm_[i]) / 32767.0f;
    }
    /// Every sample, interleaved, as floats (a copy).
    std::vector<float> samples() const;

  private:
    /// Keeps the layout when it is a sound; false (logged) otherwise.
    bool accept(int sampleRate, int channels, size_t count);

    std::string name_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    size_t count_ = 0;
    std::vector<float> samples_;
    std::vector<int16_t> pcm_;
};

}  // namespace engine
