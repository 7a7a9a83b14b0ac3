#include "engine/render/polygon_triangulator.h"

namespace engine {

namespace {

float cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // On an edge counts as inside: a corner touching the ear would make a sliver that overlaps.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

/// Whether corner `at` of the remaining ring (anticlockwise) is an ear: convex, and no other
/// corner inside its triangle.
bool isEar(const std::vector<Vector2>& pts, const std::vector<uint32_t>& ring, size_t at) {
    const size_t n = ring.size();
    const Vector2 a = pts[ring[(at + n - 1) % n]], b = pts[ring[at]], c = pts[ring[(at + 1) % n]];
    if (cross(a, b, c) <= 0) return false;
    for (size_t k = 0; k < n; ++k) {
        if (k == at || k == (at + 1) % n || k == (at + n - 1) % n) continue;
        const Vector2 p = pts[ring[k]];
        if (p == a || p == b || p == c) continue;
        if (inside(p, a, b, c)) return false;
    }
    return true;
}

}  // namespace

float PolygonTriangulator::signedArea2(const std::vector<Vector2>& outline) {
    float sum = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<std::array<uint32_t, 3>> PolygonTriangulator::triangulate(const std::vector<Vector2>& outline) {
    std::vector<std::array<uint32_t, 3>> out;
    if (outline.size() < 3) return out;
    std::vector<uint32_t> ring(outline.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<uint32_t>(i);
    // Clipping works on an anticlockwise ring; a clockwise outline is walked backwards.
    if (signedArea2(outline) < 0) std::vector<uint32_t>(ring.rbegin(), ring.rend()).swap(ring);
    while (ring.size() > 3) {
        size_t ear = ring.size();
        for (size_t i = 0; i < ring.size() && ear == ring.size(); ++i) {
            if (isEar(outline, ring, i)) ear = i;
        }
        // No ear means the outline crosses itself: cut anyway so the count stays n - 2.
        if (ear == ring.size()) ear = 0;
        const size_t n = ring.size();
        out.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    out.push_back({ring[0], ring[1], ring[2]});
    return out;
}

}  // namespace engine
