#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Ogg Vorbis files: the web build's sounds, a tenth of their WAV size. Decoded whole at load
/// (stb_vorbis), never while the mix plays.
struct VorbisFile {
    /// Reads and decodes an Ogg Vorbis file (mono or stereo) into a 16-bit clip named `name`.
    /// Null with `error` naming the file and what is wrong (missing, not Ogg Vorbis, damaged,
    /// more than 2 channels). Any thread.
    static std::shared_ptr<const AudioClip> read(const std::filesystem::path& file, const std::string& name,
                                                 std::string& error);
};

}  // namespace engine
