#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Keeps what the mixer plays, as 16-bit samples, to write it out as a WAV file at the end
/// (`--audio-out`). The mixer's thread appends; the game thread writes once the mixer stops.
class MixRecorder {
  public:
    MixRecorder(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels) {}
    /// Adds a rendered block (frames x channels interleaved floats, clamped to -1..1).
    void append(const float* interleaved, size_t frames, int channels);
    /// Writes everything so far as a 16-bit WAV file. False with `error` naming the file.
    bool write(const std::filesystem::path& file, std::string& error) const;
    int sampleRate() const { return sampleRate_; }
    /// Frames kept so far.
    size_t frameCount() const;
    /// A copy of the kept samples, interleaved.
    std::vector<int16_t> samples() const;

  private:
    int sampleRate_;
    int channels_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
};

}  // namespace engine
