#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Ogg Vorbis files: the web build's sounds, a tenth of their WAV size. Decoded whole (stb_vorbis),
/// at load or at the clip's first need, never while the mix plays.
struct VorbisFile {
    /// Reads and decodes an Ogg Vorbis file (mono or stereo) into a 16-bit clip named `name`.
    /// Null with `error` naming the file and what is wrong (missing, not Ogg Vorbis, damaged,
    /// more than 2 channels). Any thread.
    static std::shared_ptr<const AudioClip> read(const std::filesystem::path& file, const std::string& name,
                                                 std::string& error);
    /// Reads the file and its layout (rate and channels from its first page, frames from its
    /// last) now, and decodes it only at the clip's first need (AudioClip's deferred form): a
    /// fraction of a millisecond where read() takes the whole decoding. Null with `error` as
    /// read() for a file that is missing or whose pages do not begin and end an Ogg Vorbis
    /// stream; a file damaged in between is found at its decoding, and plays as silence of the
    /// layout's length (logged).
    static std::shared_ptr<const AudioClip> readDeferred(const std::filesystem::path& file, const std::string& name,
                                                         std::string& error);
};

}  // namespace engine
