#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Reads the game's shipped files (fonts, level data) by their path below the assets folder.
/// Goes through SDL, so on phones the same call reads from inside the installed package.
class AssetReader {
public:
    /// The folder the paths are relative to ("" on phones: the package's own assets).
    static void setRoot(std::string root);
    static const std::string& root();
    /// The file's bytes; nothing (with an error logged) when it cannot be read.
    static std::optional<std::vector<uint8_t>> read(const std::string& relativePath);
};

}  // namespace engine
