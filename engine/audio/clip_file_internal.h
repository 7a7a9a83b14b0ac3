#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace engine::clip_file {

/// The whole of a clip's file, or nothing with `error` naming the file when it cannot be opened
/// (the WAV and Ogg Vorbis readers share it).
inline std::optional<std::vector<unsigned char>> readBytes(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    return std::vector<unsigned char>{std::istreambuf_iterator<char>(in), {}};
}

}  // namespace engine::clip_file
