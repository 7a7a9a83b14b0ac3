#include "engine/audio/vorbis_file.h"

#include <cstdlib>
#include <vector>

#include "engine/audio/clip_file_internal.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
// The file reads from memory only: the clip's bytes are read with the standard library.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

std::shared_ptr<const AudioClip> VorbisFile::read(const std::filesystem::path& file, const std::string& name,
                                                  std::string& error) {
    const auto read = clip_file::readBytes(file, error);
    if (!read) return nullptr;
    const std::vector<unsigned char>& bytes = *read;
    int vorbisError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr);
    if (!v) {
        error = file.string() + ": not an Ogg Vorbis file (stb_vorbis error " + std::to_string(vorbisError) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);
    if (channels != 1 && channels != 2) {
        stb_vorbis_close(v);
        error = file.string() + ": " + std::to_string(channels) + " channels, not 1 or 2";
        return nullptr;
    }
    // The length from the last page; a file cut short (or a damaged page) decodes fewer frames.
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    size_t decoded = 0;
    while (decoded < frames) {
        const int n = stb_vorbis_get_samples_short_interleaved(v, channels, pcm.data() + decoded * static_cast<size_t>(channels),
                                                               static_cast<int>((frames - decoded) * static_cast<unsigned>(channels)));
        if (n <= 0) break;
        decoded += static_cast<size_t>(n);
    }
    const int lastError = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (frames == 0 || decoded < frames) {
        error = file.string() + ": damaged or cut short (" + std::to_string(decoded) + " of " + std::to_string(frames) +
                " frames decoded, stb_vorbis error " + std::to_string(lastError) + ")";
        return nullptr;
    }
    return std::make_shared<const AudioClip>(name, rate, channels, std::move(pcm));
}

}  // namespace engine
