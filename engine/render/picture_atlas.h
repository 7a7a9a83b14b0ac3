#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/pixel_image.h"

namespace engine {

/// Where one picture lies in the atlas (0..1, v down) and its size in pixels.
struct PictureRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
};

/// The UI's pictures packed into one RGBA texture, so every image of a frame draws in the
/// painter's single pass. Pictures are found by name; the renderer uploads the pixels once.
/// Built on the game thread at start-up; read-only afterwards.
class PictureAtlas {
public:
    /// Side of the atlas in pixels: pictures that do not fit are left out with a warning.
    static constexpr int kSize = 1024;
    /// Transparent pixels kept round every picture, so filtering never bleeds a neighbour in.
    static constexpr int kPadding = 2;

    /// Packs the pictures (name, pixels), tallest first, each where it sits lowest.
    explicit PictureAtlas(std::vector<std::pair<std::string, PixelImage>> pictures);
    /// The file a picture is kept in: its name in lower case, spaces as underscores, ".png"
    /// ("Frag Grenade" -> "frag_grenade.png").
    static std::string fileName(std::string_view name);
    /// Reads folder/fileName(NAME) for every name. A missing or unreadable file is logged as an
    /// error naming the file and left out, so an image asking for it draws its plain colour.
    static std::unique_ptr<PictureAtlas> load(const std::filesystem::path& folder,
                                              const std::vector<std::string>& names);

    /// The picture of that name; null when there is none.
    const PictureRegion* find(std::string_view name) const;
    size_t size() const { return regions_.size(); }
    /// kSize x (a power of two up to kSize) RGBA pixels; empty after dropPixels.
    const PixelImage& pixels() const { return pixels_; }
    /// Frees the pixels once the renderer has its copy; the regions stay.
    void dropPixels() { pixels_ = {}; }

private:
    PixelImage pixels_;
    std::unordered_map<std::string, PictureRegion> regions_;
};

}  // namespace engine
