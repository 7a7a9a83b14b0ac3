#include "engine/render/picture_atlas.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

PictureAtlas::PictureAtlas(std::vector<std::pair<std::string, PixelImage>> pictures) {
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second.height > b.second.height; });
    struct Placed {
        const std::pair<std::string, PixelImage>* picture;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = 0, y = 0, rowHeight = 0;
    for (const auto& p : pictures) {
        const int w = p.second.width + 2 * kPadding, h = p.second.height + 2 * kPadding;
        if (x + w > kSize) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (w > kSize || y + h > kSize) {
            Log::warning("pictures: \"" + p.first + "\" does not fit in the " + std::to_string(kSize) +
                         " px atlas; left out");
            continue;
        }
        placed.push_back({&p, x + kPadding, y + kPadding});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    const int height = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(1, y + rowHeight))));
    pixels_ = {kSize, height, std::vector<uint8_t>(static_cast<size_t>(kSize) * static_cast<size_t>(height) * 4, 0)};
    for (const Placed& p : placed) {
        const PixelImage& image = p.picture->second;
        for (int row = 0; row < image.height; ++row) {
            std::memcpy(&pixels_.rgba[(static_cast<size_t>(p.y + row) * kSize + static_cast<size_t>(p.x)) * 4],
                        &image.rgba[static_cast<size_t>(row) * static_cast<size_t>(image.width) * 4],
                        static_cast<size_t>(image.width) * 4);
        }
        const float fw = static_cast<float>(kSize), fh = static_cast<float>(height);
        regions_[p.picture->first] = {static_cast<float>(p.x) / fw, static_cast<float>(p.y) / fh,
                                      static_cast<float>(p.x + image.width) / fw,
                                      static_cast<float>(p.y + image.height) / fh, image.width, image.height};
    }
}

std::unique_ptr<PictureAtlas> PictureAtlas::load(const std::filesystem::path& folder,
                                                 const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, PixelImage>> pictures;
    for (const std::string& name : names) {
        const std::filesystem::path file = folder / fileName(name);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            Log::error("pictures: " + file.string() + " is missing; \"" + name + "\" draws as plain colour");
            continue;
        }
        auto image = PixelImage::readPng(file);
        if (!image) {
            Log::error("pictures: " + file.string() + " is not a readable PNG; \"" + name +
                       "\" draws as plain colour");
            continue;
        }
        pictures.emplace_back(name, std::move(*image));
    }
    return std::make_unique<PictureAtlas>(std::move(pictures));
}

std::string PictureAtlas::fileName(std::string_view name) {
    std::string out;
    for (char c : name) out += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + ".png";
}

const PictureRegion* PictureAtlas::find(std::string_view name) const {
    const auto it = regions_.find(std::string(name));
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace engine
