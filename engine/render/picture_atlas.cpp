/*
 * Packs a set of named pictures into one fixed-width RGBA image and remembers where each landed.
 * Loading turns names into file names, decodes the files it can read and hands them to the
 * constructor. That sorts them by height, asks the skyline packer for a padded spot, and copies
 * pixels once the final height is known. Lookups afterwards go by the original name, case
 * included, not by the file name.
 */
#include "engine/render/picture_atlas.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <optional>

#include "engine/core/log.h"

namespace engine {

namespace {

// A bottom-left skyline packer: the top edge of what is placed so far, as runs of (x, top,
// width); each picture goes where it would sit lowest, leftmost on ties.
class Skyline {
  public:
    // Starts as one run at height 0 across the full width; the runs go on covering that width
    // without gaps, in order of x.
    explicit Skyline(int width) : runs_{{0, 0, width}}, width_(width) {}

    /// Where a w x h box goes (its top-left corner); nothing when it fits under no height.
    std::optional<std::pair<int, int>> place(int w, int h, int maxHeight) {
        int bestX = -1, bestY = maxHeight;
        for (size_t i = 0; i < runs_.size(); ++i) {
            const int x = runs_[i].x;
            // Runs are in x order, so once the box sticks out on the right, later starts would
            // too.
            if (x + w > width_) break;
            int y = 0;
            // The box rests on the highest run below it. With runs (0, 10, 4) and (4, 0, 6), a box
            // 6 wide sits at y 10 from x 0 but at y 0 from x 4, so x 4 wins.
            for (size_t j = i; j < runs_.size() && runs_[j].x < x + w; ++j) y = std::max(y, runs_[j].top);
            if (y + h <= maxHeight && y < bestY) bestX = x, bestY = y;
        }
        if (bestX < 0) return std::nullopt;
        raise(bestX, w, bestY + h);
        return std::pair{bestX, bestY};
    }

  private:
    struct Run {
        int x, top, width;
    };
    // Sets the skyline over [x, x + w) to `top`, splitting the runs it cuts.
    void raise(int x, int w, int top) {
        // Raising [0, 104) to 54 on a fresh 1024 px skyline leaves runs (0, 54, 104) and (104, 0,
        // 920). Space under the new top is given up for good.
        std::vector<Run> next;
        for (const Run& r : runs_) {
            const int end = r.x + r.width;
            if (end <= x || r.x >= x + w) {
                next.push_back(r);
                continue;
            }
            if (r.x < x) next.push_back({r.x, r.top, x - r.x});
            if (end > x + w) next.push_back({x + w, r.top, end - x - w});
        }
        next.push_back({x, top, w});
        // place() relies on this order for its early exit and for leftmost ties.
        std::sort(next.begin(), next.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
        runs_ = std::move(next);
    }

    std::vector<Run> runs_;
    int width_;
};

}  // namespace

PictureAtlas::PictureAtlas(std::vector<std::pair<std::string, PixelImage>> pictures) {
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second.height > b.second.height; });
    // Points into `pictures`, which must not be reordered or resized after the sort.
    struct Placed {
        const std::pair<std::string, PixelImage>* picture;
        int x, y;
    };
    std::vector<Placed> placed;
    Skyline skyline(kSize);
    // Starting at 1 gives an empty atlas a height of 1 rather than 0.
    int used = 1;
    for (const auto& p : pictures) {
        // The box includes padding on both sides: a 100 x 50 picture reserves 104 x 54 and its
        // pixels start 2 in from the corner.
        const auto at = skyline.place(p.second.width + 2 * kPadding, p.second.height + 2 * kPadding, kSize);
        if (!at) {
            Log::warning("pictures: \"" + p.first + "\" does not fit in the " + std::to_string(kSize) +
                         " px atlas; left out");
            continue;
        }
        placed.push_back({&p, at->first + kPadding, at->second + kPadding});
        used = std::max(used, at->second + p.second.height + 2 * kPadding);
    }
    // 300 used rows become 512. Boxes end at or above kSize, itself a power of two, so rounding up
    // cannot pass it.
    const int height = static_cast<int>(std::bit_ceil(static_cast<unsigned>(used)));
    pixels_ = {kSize, height, std::vector<uint8_t>(static_cast<size_t>(kSize) * static_cast<size_t>(height) * 4, 0)};
    for (const Placed& p : placed) {
        const PixelImage& image = p.picture->second;
        for (int row = 0; row < image.height; ++row) {
            // Copied row by row because the atlas rows are longer than the picture's.
            std::memcpy(&pixels_.rgba[(static_cast<size_t>(p.y + row) * kSize + static_cast<size_t>(p.x)) * 4],
                        &image.rgba[static_cast<size_t>(row) * static_cast<size_t>(image.width) * 4],
                        static_cast<size_t>(image.width) * 4);
        }
        const float fw = static_cast<float>(kSize), fh = static_cast<float>(height);
        // When a name occurs twice, the one placed later takes the entry.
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
        // The error_code overload reports failure as false instead of throwing, so a path that
        // cannot be queried is skipped like a missing one.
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
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char c : name) out += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + ".png";
}

// The pointer stays valid for the atlas's lifetime, also after dropPixels, since entries are added
// in the constructor alone.
const PictureRegion* PictureAtlas::find(std::string_view name) const {
    const auto it = regions_.find(std::string(name));
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace engine
