/*
 * Writes and reads 16-bit PCM WAV files, building and parsing the little-endian fields byte by
 * byte so that the host's byte order does not matter. write() converts floats through toPcm16()
 * and hands over to write16(), which puts a fixed header before the samples. read() steps through
 * the RIFF chunks, remembers the format fields and builds the clip at the first data chunk, so the
 * format chunk has to come before it.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/clip_file_internal.h"

namespace engine {

namespace {

void put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t get32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Builds the 44 bytes that precede the samples. `samples` counts single values over all channels,
// not frames, so one second of 44.1 kHz stereo passes 88200 and gets 176400 data bytes.
std::vector<char> header(int sampleRate, int channels, size_t samples) {
    const auto dataBytes = static_cast<uint32_t>(samples * 2);
    std::vector<char> h;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, plus the data.
    put32(h, 36 + dataBytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, static_cast<uint16_t>(channels));
    put32(h, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(h, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(h, static_cast<uint16_t>(channels * 2));
    put16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put32(h, dataBytes);
    return h;
}

}  // namespace

int16_t WavFile::toPcm16(float sample) {
    // NaN is caught first because std::clamp would pass it through and std::lround has no defined
    // result for it.
    const float s = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and -32768 is
    // never produced. 0.5 becomes 16383.5 and rounds away from zero to 16384.
    return static_cast<int16_t>(std::lround(s * 32767.0f));
}

bool WavFile::write16(const std::filesystem::path& file, int sampleRate, int channels,
                      const std::vector<int16_t>& interleaved, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    const std::vector<char> h = header(sampleRate, channels, interleaved.size());
    out.write(h.data(), static_cast<std::streamsize>(h.size()));
    std::vector<char> body;
    body.reserve(interleaved.size() * 2);
    // The cast to unsigned keeps the bit pattern, so -1 is stored as FF FF.
    for (int16_t s : interleaved) put16(body, static_cast<uint16_t>(s));
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    if (!out) {
        error = file.string() + ": writing failed";
        return false;
    }
    return true;
}

bool WavFile::write(const std::filesystem::path& file, int sampleRate, int channels,
                    const std::vector<float>& interleaved, std::string& error) {
    std::vector<int16_t> pcm(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), toPcm16);
    return write16(file, sampleRate, channels, pcm, error);
}

std::shared_ptr<const AudioClip> WavFile::read(const std::filesystem::path& file, const std::string& name,
                                               std::string& error) {
    const auto read = clip_file::readBytes(file, error);
    if (!read) return nullptr;
    const std::vector<unsigned char>& bytes = *read;
    // 12 bytes hold "RIFF", a size and "WAVE". The size field is not compared with the file's real
    // length.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = file.string() + ": not a RIFF/WAVE file";
        return nullptr;
    }
    // These stay zero until a format chunk is found, so a data chunk that comes first fails the
    // format test below.
    int channels = 0, rate = 0, bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = get32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        const size_t available = bytes.size() - at - 8;
        // Both the declared and the actual size must reach 16, since the last field read ends at
        // byte 16. Extra bytes of a longer format chunk are ignored.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            format = get16(body);
            channels = get16(body + 2);
            rate = static_cast<int>(get32(body + 4));
            bits = get16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate <= 0) {
                error = file.string() + ": not 16-bit PCM in 1 or 2 channels (format " + std::to_string(format) +
                        ", " + std::to_string(bits) + " bits, " + std::to_string(channels) + " channels)";
                return nullptr;
            }
            // Checked before the copy, which would otherwise read past the end of the buffer.
            if (size > available) {
                error = file.string() + ": truncated: the data chunk says " + std::to_string(size) +
                        " bytes, " + std::to_string(available) + " are there";
                return nullptr;
            }
            // Rounds down to whole frames: 7 bytes of stereo hold 3 samples, of which 2 are kept.
            const size_t count = size / 2 / static_cast<size_t>(channels) * static_cast<size_t>(channels);
            // Kept as 16-bit samples: half the memory of floats, read as the same values.
            std::vector<int16_t> pcm(count);
            for (size_t i = 0; i < count; ++i) pcm[i] = static_cast<int16_t>(get16(body + 2 * i));
            return std::make_shared<const AudioClip>(name, rate, channels, std::move(pcm));
        }
        at += 8 + size + (size & 1);
    }
    error = file.string() + ": no data chunk";
    return nullptr;
}

}  // namespace engine
