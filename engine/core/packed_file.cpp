/*
 * Turns the bytes of a baked file into its contents, inflating them when they start with the
 * packed header and copying them through otherwise. Reading a file loads it whole and hands it to
 * the unpacker, which checks the header, inflates the zlib stream after it, then compares the
 * length with the header and the checksum with the stream's last bytes. Failures come back as an
 * empty optional and a message.
 */
#include "engine/core/packed_file.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr size_t kHeader = sizeof PackedFile::kMagic + 8;

// zlib's own check of the unpacked bytes, which stb's inflater leaves unread.
uint32_t adler32(const std::vector<uint8_t>& bytes) {
    // Both sums are reduced at each byte, so they cannot overflow. The single byte 0x61 gives a =
    // 98 and b = 98, hence 0x00620062.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// The checksum is the stream's last four bytes, highest first, so the stream must run exactly to
// the end of the data: extra bytes after it would be read as the checksum.
uint32_t streamAdler(std::span<const uint8_t> stream) {
    const size_t n = stream.size();
    return n < 4 ? 0 : (uint32_t{stream[n - 4]} << 24) | (uint32_t{stream[n - 3]} << 16) | (uint32_t{stream[n - 2]} << 8) | stream[n - 1];
}

}  // namespace

bool PackedFile::isPacked(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof PackedFile::kMagic && std::memcmp(bytes.data(), PackedFile::kMagic, sizeof PackedFile::kMagic) == 0;
}

std::optional<std::vector<uint8_t>> PackedFile::unpack(std::span<const uint8_t> bytes, std::string& error) {
    if (!isPacked(bytes)) return std::vector<uint8_t>(bytes.begin(), bytes.end());
    if (bytes.size() < kHeader) {
        error = "packed, but cut short inside its header";
        return std::nullopt;
    }
    uint64_t size = 0;
    // Walks from the last size byte to the first because the lowest is stored first: 2C 01
    // followed by six zeros gives 0x012C, or 300.
    for (int i = 7; i >= 0; --i) size = (size << 8) | bytes[sizeof PackedFile::kMagic + static_cast<size_t>(i)];
    const size_t streamBytes = bytes.size() - kHeader;
    if (size > static_cast<uint64_t>(std::numeric_limits<int>::max()) ||
        streamBytes > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "packed, with a size out of range (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
    // The writer stores empty contents as a bare header, which the inflater would refuse.
    if (size == 0 && streamBytes == 0) return std::vector<uint8_t>{};
    int length = 0;
    char* inflated = stbi_zlib_decode_malloc_guesssize(reinterpret_cast<const char*>(bytes.data() + kHeader),
                                                       static_cast<int>(streamBytes), static_cast<int>(size) + 1,
                                                       &length);
    if (!inflated) {
        error = "packed, but its zlib stream is damaged or cut short";
        return std::nullopt;
    }
    std::vector<uint8_t> out(inflated, inflated + length);
    std::free(inflated);
    // The size passed to the inflater is a first guess for a buffer it can grow, so a wrong header
    // size shows up here.
    if (out.size() != size) {
        error = "packed, but unpacks to " + std::to_string(out.size()) + " bytes, not the " + std::to_string(size) +
                " its header says";
        return std::nullopt;
    }
    if (adler32(out) != streamAdler(bytes.subspan(kHeader))) {
        error = "packed, but damaged (its zlib checksum does not match)";
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> PackedFile::read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto out = unpack(bytes, error);
    // unpack() sees bytes and not a path, so the file's name is added here.
    if (!out) error = file.string() + ": " + error;
    return out;
}

}  // namespace engine
