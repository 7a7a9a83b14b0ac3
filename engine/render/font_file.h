#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/font_layout.h"

namespace engine {

/// A font baked at build time: its atlas with every mip level and its glyph metrics, so the game
/// neither rasterises glyphs nor builds mipmaps when it starts. Little-endian, with a checksum
/// over everything before it, so a damaged file is refused rather than drawn.
class FontFile {
public:
    /// The levels of a full mip chain for a width x height image (11 for 1024 x 1024).
    static int levelCount(int width, int height);
    /// The next mip level, GL's size (half, rounded down, at least 1): each texel the rounded mean
    /// of the 2 x 2 texels above it (a side of 1 pairs its texel with itself).
    static std::vector<uint8_t> halve(const std::vector<uint8_t>& level, int width, int height);

    /// The layout as the bytes of a file.
    static std::vector<uint8_t> encode(const FontLayout& layout);
    /// The layout of a file's bytes; nothing, with `error` saying what is wrong, when they are
    /// not a whole, undamaged baked font whose glyphs all lie inside its atlas.
    static std::optional<FontLayout> decode(const std::vector<uint8_t>& bytes, std::string& error);

    /// Writes the file; false with `error` naming it.
    static bool write(const FontLayout& layout, const std::filesystem::path& file, std::string& error);
    /// Reads the file, unpacked first when it is packed (PackedFile: the web build's copy);
    /// nothing with `error` naming it and what is wrong.
    static std::optional<FontLayout> read(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
