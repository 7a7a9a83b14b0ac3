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
/// little-endian), then a zlib stream. The web build downloads them so, at a quarter of their
/// size, and pays milliseconds to unpack them at load; the desktop keeps them unpacked. A file
/// without the header reads as it is, so one loader takes either.
/// Reading only: PackedFileWriter makes them, in the desktop build.
class PackedFile {
  public:
    /// The header's first bytes.
    static constexpr char kMagic[8] = {'A', 'R', 'P', 'A', 'C', 'K', '1', '\0'};
    /// True when the bytes begin with the header (whole or damaged after it).
    static bool isPacked(std::span<const uint8_t> bytes);
    /// The bytes unpacked when they are packed, as they are otherwise. Nothing, with `error`
    /// saying what is wrong, for a packed stream that is cut short, damaged or unpacks to another
    /// size than its header says.
    static std::optional<std::vector<uint8_t>> unpack(std::span<const uint8_t> bytes, std::string& error);

    /// A file's contents through unpack(); nothing with `error` naming the file and the fault.
    /// Any thread.
    static std::optional<std::vector<uint8_t>> read(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
