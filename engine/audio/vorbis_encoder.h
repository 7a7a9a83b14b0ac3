#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Writes Ogg Vorbis files (libvorbisenc), for the tool that packs the web build's sounds. In
/// the desktop build only: the game itself only reads them (VorbisFile).
struct VorbisEncoder {
    /// Encodes interleaved float samples (-1..1; channels 1 or 2) at a variable bit rate of
    /// `quality` (-0.1 .. 1, Vorbis' scale: 0.3 is about 64 kbit/s for stereo at 44.1 kHz).
    /// False with `error` naming the file when the encoder refuses the format or the file
    /// cannot be written. Deterministic: the same samples give the same bytes.
    static bool write(const std::filesystem::path& file, int sampleRate, int channels,
                      const std::vector<float>& interleaved, float quality, std::string& error);
};

}  // namespace engine
