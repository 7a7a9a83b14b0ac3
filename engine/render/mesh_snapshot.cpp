/*
 * Rasterises a mesh on the CPU into a grid of samples finer than the canvas, then averages the
 * samples into pixels. A first pass turns the vertices and measures their extent, which fixes the
 * scale and centre of the projection. Each triangle then gets one flat colour and competes for its
 * samples by depth. Only after all triangles are in are the samples blended onto the canvas, so
 * hidden faces leave no trace.
 */
#include "engine/render/mesh_snapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr int kSamples = 2;  // per pixel and axis

struct Sample {
    float depth = std::numeric_limits<float>::infinity();
    Color colour = Color::clear();
};

// Twice the signed area of the triangle a, b, p: the sign tells which side of the line a-b the
// point lies on, and zero means on it.
float edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The triangle's flat colour: its corners' mean vertex colour lit by the light from the side
// facing the viewer (the snapshot draws both sides).
Color litColour(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, Vector3 normal,
                const SnapshotView& view) {
    if (normal.z > 0) normal = normal * -1.0f;
    const Vector3 toLight = view.toLight.normalized();
    const float diffuse = std::max(0.0f, normal.x * toLight.x + normal.y * toLight.y + normal.z * toLight.z);
    // With the default view a face square to the light gets 0.45 + 0.7 = 1.15, so pale colours
    // rely on the clamp below.
    const float light = view.ambient + view.sun * diffuse;
    const auto channel = [&](uint8_t x, uint8_t y, uint8_t z) {
        return (static_cast<float>(x) + static_cast<float>(y) + static_cast<float>(z)) / (3 * 255.0f);
    };
    return Color{channel(a.r, b.r, c.r) * light, channel(a.g, b.g, c.g) * light, channel(a.b, b.b, c.b) * light, 1}
        .clamped();
}

}  // namespace

void MeshSnapshot::draw(const Mesh& mesh, PictureCanvas& canvas, const SnapshotView& view) {
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.indices();
    if (vertices.empty() || indices.empty()) return;
    std::vector<Vector3> turned(vertices.size());
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i < vertices.size(); ++i) {
        turned[i] = view.turn * vertices[i].position;
        lo = {std::min(lo.x, turned[i].x), std::min(lo.y, turned[i].y), std::min(lo.z, turned[i].z)};
        hi = {std::max(hi.x, turned[i].x), std::max(hi.y, turned[i].y), std::max(hi.z, turned[i].z)};
    }
    const int w = canvas.width() * kSamples, h = canvas.height() * kSamples;
    // The floor keeps a mesh with no width or height in this view from dividing by zero in the
    // scale.
    const float spanX = std::max(hi.x - lo.x, 1e-6f), spanY = std::max(hi.y - lo.y, 1e-6f);
    const float fill = 1 - 2 * view.margin;
    // The tighter axis decides, so proportions hold. With margin 0.08 on a 100 pixel wide canvas,
    // the model may span 200 * 0.84 = 168 samples across.
    const float scale = std::min(static_cast<float>(w) * fill / spanX, static_cast<float>(h) * fill / spanY);
    const Vector2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const auto project = [&](Vector3 p) {
        // View y points up while canvas rows count downward, hence the minus.
        return Vector2{static_cast<float>(w) * 0.5f + (p.x - centre.x) * scale,
                       static_cast<float>(h) * 0.5f - (p.y - centre.y) * scale};
    };

    std::vector<Sample> samples(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        const Vector3 p0 = turned[i0], p1 = turned[i1], p2 = turned[i2];
        Vector3 n = Vector3::cross(p1 - p0, p2 - p0);
        // A triangle with coinciding or collinear corners has no normal to light it by.
        if (n.sqrMagnitude() < 1e-20f) continue;
        n = n.normalized();
        const Color colour = litColour(vertices[i0], vertices[i1], vertices[i2], n, view);
        const Vector2 a = project(p0), b = project(p1), c = project(p2);
        const float area = edge(a, b, c);
        // A face seen edge-on covers no samples, and its area is the divisor of the weights below.
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Each weight belongs to the corner opposite its edge. Dividing by the signed area
                // makes all three positive inside for either winding, so back faces need no
                // separate case.
                const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float depth = w0 * p0.z + w1 * p1.z + w2 * p2.z;
                Sample& s = samples[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                // Smaller z is nearer the viewer; at equal depth the triangle drawn first stays.
                if (depth >= s.depth) continue;
                s.depth = depth;
                s.colour = colour;
            }
        }
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Color sum = Color::clear();
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Sample& s = samples[static_cast<size_t>(y * kSamples + sy) * static_cast<size_t>(w) +
                                              static_cast<size_t>(x * kSamples + sx)];
                    sum = sum + Color{s.colour.r * s.colour.a, s.colour.g * s.colour.a, s.colour.b * s.colour.a,
                                      s.colour.a};
                }
            }
            if (sum.a <= 0) continue;
            // Empty samples add neither colour nor alpha, so they don't darken the edge: with 3 of
            // 4 samples hit, the pixel takes the mean colour of those three at coverage 0.75.
            const float coverage = sum.a / (kSamples * kSamples);
            canvas.blend(x, y, Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1}, coverage);
        }
    }
}

}  // namespace engine
