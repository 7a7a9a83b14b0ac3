#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// 16-bit PCM WAV files: the format the build writes its sounds in and `--audio-out` records
/// the mix in. Samples are clamped to -1..1 on the way out.
struct WavFile {
    /// Writes interleaved float samples (channels 1 or 2) as 16-bit PCM. False with `error`
    /// naming the file when it cannot be written.
    static bool write(const std::filesystem::path& file, int sampleRate, int channels,
                      const std::vector<float>& interleaved, std::string& error);
    /// The same, from 16-bit samples already converted.
    static bool write16(const std::filesystem::path& file, int sampleRate, int channels,
                        const std::vector<int16_t>& interleaved, std::string& error);
    /// Reads a 16-bit PCM WAV file into a clip named `name`. Null with `error` naming the file
    /// and what is wrong (missing, not RIFF/WAVE, not 16-bit PCM, truncated).
    static std::shared_ptr<const AudioClip> read(const std::filesystem::path& file, const std::string& name,
                                                 std::string& error);
    /// Float -1..1 to a 16-bit sample, clamped and rounded.
    static int16_t toPcm16(float sample);
};

}  // namespace engine
