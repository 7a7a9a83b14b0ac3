/*
 * Turns debug shapes into a flat vertex list in which each consecutive pair is one segment. A line
 * adds 2 vertices and any other kind adds three circles, 3 * 16 * 2 = 96.
 */
#include "engine/render/debug_lines.h"

#include <cmath>

namespace engine {

void DebugLines::build(const std::vector<DebugShape>& shapes) {
    vertices_.clear();
    for (const DebugShape& s : shapes) {
        if (s.kind == DebugShape::Kind::Line) {
            vertices_.push_back({s.center, s.color});
            vertices_.push_back({s.end, s.color});
            continue;
        }
        const float r = s.radius;
        circle(s.center, {r, 0, 0}, {0, r, 0}, s.color);
        circle(s.center, {r, 0, 0}, {0, 0, r}, s.color);
        circle(s.center, {0, r, 0}, {0, 0, r}, s.color);
    }
}

// `u` and `v` must be perpendicular and of equal length, or the result is an ellipse. The last
// step reaches a full turn, which closes the loop up to rounding.
void DebugLines::circle(Vector3 center, Vector3 u, Vector3 v, Color color) {
    constexpr float kStep = 6.2831853f / kCircleSegments;
    Vector3 previous = center + u;
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = kStep * static_cast<float>(i);
        const Vector3 next = center + u * std::cos(a) + v * std::sin(a);
        vertices_.push_back({previous, color});
        vertices_.push_back({next, color});
        previous = next;
    }
}

}  // namespace engine
