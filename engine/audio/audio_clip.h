#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: float PCM (nominally -1..1), mono or stereo interleaved, at its own
/// sample rate. Immutable once made; share it between sources with a shared_ptr.
class AudioClip {
  public:
    /// Takes the samples. A sample rate below 1, a channel count other than 1 or 2, or a sample
    /// count that is not whole frames logs an error and makes an empty clip (it plays silence
    /// of length 0).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// Name, frames per second, channels (1 or 2) and frames (samples per channel).
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    /// Length in seconds at pitch 1.
    float length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }
    /// The sample of a frame on a channel; a mono clip gives its one channel for either.
    float sample(size_t frame, int channel) const {
        return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel % channels_)];
    }
    /// Every sample, interleaved.
    const std::vector<float>& samples() const { return samples_; }

  private:
    std::string name_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    std::vector<float> samples_;
};

}  // namespace engine
