/*
 * Reads Ogg Vorbis files into 16-bit clips, either decoded at once or later on demand. Both ways
 * load the whole file into memory first. read() passes the bytes straight to decodeAll(), while
 * readDeferred() has probe() take only the layout from the pages and gives the clip a closure that
 * runs decodeAll() when called. The closure checks the decoded rate and channels against the
 * probed ones, because the clip was already built with those.
 */
#include "engine/audio/vorbis_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/audio/clip_file_internal.h"
#include "engine/core/log.h"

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

namespace {

using Bytes = std::vector<unsigned char>;

// An Ogg page's header: "OggS", version, flags, granule position (8 bytes), serial, sequence,
// checksum, then its segment count and table.
constexpr size_t kPageHeader = 27;
constexpr unsigned char kCapture[] = {'O', 'g', 'g', 'S'};

// True only when a whole 27-byte header fits at this offset, so callers may read its fixed fields
// without another bounds check.
bool pageAt(const Bytes& bytes, size_t at) {
    return at + kPageHeader <= bytes.size() &&
           std::equal(std::begin(kCapture), std::end(kCapture), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Starts from the highest byte and shifts down to the lowest: 44 AC 00 00 (hex) gives 0xAC44, or
// 44100. The caller must make sure that `size` bytes exist at `at`.
uint64_t littleEndian(const Bytes& bytes, size_t at, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<size_t>(i)];
    return v;
}

// The layout as stb_vorbis finds it: rate and channels from the identification header (the
// first page's packet: 1, "vorbis", version, channels, rate), frames from the last page's
// granule position.
std::optional<ClipLayout> probe(const Bytes& bytes) {
    if (!pageAt(bytes, 0)) return std::nullopt;
    // Byte 26 is the segment count, and the table has one byte per segment. With a single segment
    // the packet starts at 27 + 1 = 28.
    const size_t packet = kPageHeader + bytes[26];
    static constexpr unsigned char kIdentification[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    // 16 bytes cover what is read below: 7 of signature, 4 of version, 1 of channels and 4 of
    // rate.
    if (packet + 16 > bytes.size() || !std::equal(std::begin(kIdentification), std::end(kIdentification),
                                                  bytes.begin() + static_cast<std::ptrdiff_t>(packet)))
        return std::nullopt;
    ClipLayout layout;
    layout.channels = bytes[packet + 11];
    layout.sampleRate = static_cast<int>(littleEndian(bytes, packet + 12, 4));
    // Searches backwards so that the last page is met first. The check of page 0 above guarantees
    // at least 27 bytes, so the subtraction cannot wrap; in a 5000-byte file the first offset
    // tried is 4973, the last where a header fits.
    for (size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
        if (!pageAt(bytes, at)) continue;
        // The granule position follows the 4 capture bytes, the version and the flags. For Vorbis
        // it counts frames, not samples times channels.
        const uint64_t granule = littleEndian(bytes, at + 6, 8);
        // The last page with a position (a page that ends no packet has none: all ones).
        if (granule == ~uint64_t{0}) continue;
        layout.frames = static_cast<size_t>(granule);
        break;
    }
    // A granule position of 0 is refused as well, so a stream without audio yields no layout.
    if (layout.frames == 0 || (layout.channels != 1 && layout.channels != 2) || layout.sampleRate <= 0)
        return std::nullopt;
    return layout;
}

// The result of a complete decode: pcm is interleaved and holds frames x channels samples. A
// partial decode is never returned in it.
struct Decoded {
    int rate = 0, channels = 0;
    std::vector<int16_t> pcm;
};

// Decodes the whole stream or fails with `error` set. Each exit after a successful open closes the
// stb_vorbis handle first.
std::optional<Decoded> decodeAll(const Bytes& bytes, const std::filesystem::path& file, std::string& error) {
    int vorbisError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr);
    if (!v) {
        error = file.string() + ": not an Ogg Vorbis file (stb_vorbis error " + std::to_string(vorbisError) + ")";
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);
    if (channels != 1 && channels != 2) {
        stb_vorbis_close(v);
        error = file.string() + ": " + std::to_string(channels) + " channels, not 1 or 2";
        return std::nullopt;
    }
    // The length from the last page; a file cut short (or a damaged page) decodes fewer frames.
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    size_t decoded = 0;
    while (decoded < frames) {
        // The size argument counts shorts, but the result counts frames, so both the write
        // position and the remaining room are scaled by the channels. With 1000 stereo frames left
        // the call is offered 2000 shorts.
        const int n = stb_vorbis_get_samples_short_interleaved(v, channels, pcm.data() + decoded * static_cast<size_t>(channels),
                                                               static_cast<int>((frames - decoded) * static_cast<unsigned>(channels)));
        // No more frames before the announced length: the loop ends here and the count check below
        // reports the shortfall.
        if (n <= 0) break;
        decoded += static_cast<size_t>(n);
    }
    // Must be read before the close, which frees the handle.
    const int lastError = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (frames == 0 || decoded < frames) {
        error = file.string() + ": damaged or cut short (" + std::to_string(decoded) + " of " + std::to_string(frames) +
                " frames decoded, stb_vorbis error " + std::to_string(lastError) + ")";
        return std::nullopt;
    }
    return Decoded{rate, channels, std::move(pcm)};
}

}  // namespace

std::shared_ptr<const AudioClip> VorbisFile::read(const std::filesystem::path& file, const std::string& name,
                                                  std::string& error) {
    const auto bytes = clip_file::readBytes(file, error);
    if (!bytes) return nullptr;
    auto decoded = decodeAll(*bytes, file, error);
    if (!decoded) return nullptr;
    return std::make_shared<const AudioClip>(name, decoded->rate, decoded->channels, std::move(decoded->pcm));
}

std::shared_ptr<const AudioClip> VorbisFile::readDeferred(const std::filesystem::path& file, const std::string& name,
                                                          std::string& error) {
    auto bytes = clip_file::readBytes(file, error);
    if (!bytes) return nullptr;
    // Only the page headers and the identification packet are examined, so damage in the audio
    // data goes unnoticed until the decoder runs.
    const std::optional<ClipLayout> layout = probe(*bytes);
    if (!layout) {
        error = file.string() + ": not an Ogg Vorbis file (its first or last page is not one of a Vorbis stream)";
        return nullptr;
    }
    // The closure outlives this call, so it owns what it needs. The file's bytes sit behind a
    // shared_ptr, so copying the closure does not copy them.
    auto decoder = [bytes = std::make_shared<const Bytes>(std::move(*bytes)), file, layout = *layout] {
        // By now no caller is waiting for an error text, so failures are logged and an empty
        // vector is returned.
        std::string why;
        std::optional<Decoded> decoded = decodeAll(*bytes, file, why);
        if (!decoded) Log::warning(why);
        else if (decoded->rate != layout.sampleRate || decoded->channels != layout.channels)
            Log::warning(file.string() + ": its stream's layout is not its first page's");
        else return std::move(decoded->pcm);
        return std::vector<int16_t>{};
    };
    return std::make_shared<const AudioClip>(name, *layout, std::move(decoder));
}

}  // namespace engine
