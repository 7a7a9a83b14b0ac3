/*
 * Converts between the in-memory RGBA picture and PNG files through the stb libraries, whose
 * function bodies are compiled here by the IMPLEMENTATION macros, so defining those in another
 * source file of the program would clash at link time.
 */
#include "engine/render/pixel_image.h"

#include "engine/core/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

Color PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

bool PixelImage::writePng(const std::filesystem::path& file) const {
    // The size test comes first and short-circuits, so the encoder never reads past a buffer that
    // is too short for the stated dimensions.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4 ||
        !stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("screenshot: cannot write " + file.string());
        return false;
    }
    return true;
}

std::optional<PixelImage> PixelImage::readPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output; `channels` receives the file's own count and is not used.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    // Copies the pixels, because stb owns its buffer and it is freed next.
    PixelImage image{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    stbi_image_free(data);
    return image;
}

}  // namespace engine
