#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Makes PackedFile's files (zlib at its best level), for the tool that packs the web build's
/// navmesh and font atlas. In the desktop build only: the game itself only reads them.
struct PackedFileWriter {
    /// The bytes packed: header and zlib stream. Deterministic. Any thread.
    static std::vector<uint8_t> pack(std::span<const uint8_t> raw);
    /// Writes pack(raw) through a temporary beside the file, so a failed write leaves the old one;
    /// false with `error` naming the file.
    static bool write(const std::filesystem::path& file, std::span<const uint8_t> raw, std::string& error);
};

}  // namespace engine
