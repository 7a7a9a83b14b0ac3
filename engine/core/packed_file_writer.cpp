/*
 * Packs bytes into the header and zlib stream that PackedFile reads, and saves them by writing a
 * temporary file and renaming it over the target.
 */
#include "engine/core/packed_file_writer.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/packed_file.h"

namespace engine {

std::vector<uint8_t> PackedFileWriter::pack(std::span<const uint8_t> raw) {
    std::vector<uint8_t> out(PackedFile::kMagic, PackedFile::kMagic + sizeof PackedFile::kMagic);
    // Lowest byte first, the order unpack() rebuilds: a size of 300 is stored as 2C 01 and six
    // zeros.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(raw.size()) >> (8 * i)));
    // stb's inflater refuses a stream of nothing, so nothing packs to the header alone.
    if (raw.empty()) return out;
    // Goes in as the room available and comes back from compress2 as the bytes used, which the
    // second resize trims to.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    const size_t header = out.size();
    out.resize(header + length);
    if (compress2(out.data() + header, &length, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        std::abort();  // only for want of memory: the bound above always fits
    out.resize(header + length);
    return out;
}

bool PackedFileWriter::write(const std::filesystem::path& file, std::span<const uint8_t> raw, std::string& error) {
    const std::vector<uint8_t> bytes = pack(raw);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test catches
        // those too.
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        // Reuses ec, so the message has to be built first.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
