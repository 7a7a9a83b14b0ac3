#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/math/color.h"

namespace engine {

/// An 8-bit RGBA picture, row 0 at the top: screenshots and the tests that look at them.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// The colour at (x, y), channels 0..1; transparent black outside the picture.
    Color at(int x, int y) const;
    /// Writes a PNG; false (with an error logged) when the file cannot be written.
    bool writePng(const std::filesystem::path& file) const;
    /// Reads a PNG (any channel count, expanded to RGBA); nothing when unreadable.
    static std::optional<PixelImage> readPng(const std::filesystem::path& file);
};

}  // namespace engine
