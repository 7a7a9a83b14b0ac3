// antler-web-icons: draws the web app's home-screen icons (a stag's antlers against an evening
// sky over a ridge) at the sizes the manifest lists, as PNG files in the folder given.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/render/pixel_image.h"

namespace {

struct Point {
    float x, y;
};

/// One stroke of the antlers, in a 1 x 1 square (y down), with its thickness there.
struct Stroke {
    Point from, to;
    float width;
};

// The right antler: the beam sweeping up and out, three tines rising from it. The left one is
// its mirror image.
const Stroke kAntler[] = {
    {{0.53f, 0.62f}, {0.64f, 0.46f}, 0.050f}, {{0.64f, 0.46f}, {0.72f, 0.30f}, 0.042f},
    {{0.72f, 0.30f}, {0.74f, 0.16f}, 0.034f}, {{0.60f, 0.52f}, {0.70f, 0.50f}, 0.030f},
    {{0.66f, 0.40f}, {0.80f, 0.34f}, 0.028f}, {{0.71f, 0.28f}, {0.84f, 0.20f}, 0.024f},
};
const int kSizes[] = {192, 512};

float distanceToSegment(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool onAntlers(Point p) {
    const Point mirrored{1.0f - p.x, p.y};
    for (const Stroke& s : kAntler) {
        if (distanceToSegment(p, s.from, s.to) < s.width * 0.5f) return true;
        if (distanceToSegment(mirrored, s.from, s.to) < s.width * 0.5f) return true;
    }
    // The head between them.
    return std::hypot((p.x - 0.5f) / 0.07f, (p.y - 0.70f) / 0.11f) < 1.0f;
}

engine::Color colourAt(Point p) {
    const engine::Color antler{0.16f, 0.11f, 0.07f, 1};
    if (onAntlers(p)) return antler;
    // The ridge: a soft hill line, dark green below it.
    const float ridge = 0.80f - 0.06f * std::cos((p.x - 0.5f) * 3.2f);
    if (p.y > ridge) return {0.11f, 0.17f, 0.10f, 1};
    // The sky: orange at the ridge to a deep blue at the top, with a low sun.
    const float t = std::clamp(p.y / ridge, 0.0f, 1.0f);
    engine::Color sky{0.12f + 0.80f * t, 0.16f + 0.40f * t, 0.32f - 0.10f * t, 1};
    if (std::hypot(p.x - 0.5f, p.y - 0.74f) < 0.20f) sky = {0.98f, 0.78f, 0.42f, 1};
    return sky;
}

engine::PixelImage draw(int size) {
    engine::PixelImage image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    // Four samples a pixel smooth the strokes' edges.
    const float offsets[] = {0.25f, 0.75f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum[3] = {0, 0, 0};
            for (float oy : offsets) {
                for (float ox : offsets) {
                    const engine::Color c = colourAt({(x + ox) / size, (y + oy) / size});
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            }
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
            for (int i = 0; i < 3; ++i) px[i] = static_cast<uint8_t>(std::lround(sum[i] / 4 * 255));
            px[3] = 255;
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: antler-web-icons OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int size : kSizes) {
        const auto file = folder / ("icon-" + std::to_string(size) + ".png");
        if (!draw(size).writePng(file)) {
            std::fprintf(stderr, "antler-web-icons: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    std::printf("antler-web-icons: %zu icons in %s\n", std::size(kSizes), folder.string().c_str());
    return 0;
}
