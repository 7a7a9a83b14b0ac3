#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Files the build bakes and the game reads whole (the navmesh, the font's atlas), stored
/// deflated behind a short header of ours: "ARPACK1", a zero byte, the unpacked size (64-bit
/// little-endian), then a zlib stream. The web build downloads them so, at a third of their
/// size, and pays milliseconds to unpack them at load; the desktop keeps them unpacked. A file
/// without the header reads as it is, so one loader takes either.
class PackedFile {
  public:
    /// The bytes packed: header and zlib stream. Any thread.
    static std::vector<uint8_t> pack(std::span<const uint8_t> raw);
    /// True when the bytes begin with the header (whole or damaged after it).
    static bool isPacked(std::span<const uint8_t> bytes);
    /// The bytes unpacked when they are packed, as they are otherwise. Nothing, with `error`
    /// saying what is wrong, for a packed stream that is cut short, damaged or unpacks to another
    /// size than its header says.
    static std::optional<std::vector<uint8_t>> unpack(std::span<const uint8_t> bytes, std::string& error);

    /// A file's contents through unpack(); nothing with `error` naming the file and the fault.
    static std::optional<std::vector<uint8_t>> read(const std::filesystem::path& file, std::string& error);
    /// Writes pack(raw) through a temporary beside the file, so a failed write leaves the old one;
    /// false with `error` naming the file.
    static bool write(const std::filesystem::path& file, std::span<const uint8_t> raw, std::string& error);
};

}  // namespace engine
