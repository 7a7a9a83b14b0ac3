#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math/vector3.h"

namespace engine {

/// Cuts a simple 2-D polygon (concave allowed, either winding, no holes, no crossing edges)
/// into triangles by clipping ears, for the flat faces of extruded outlines.
class PolygonTriangulator {
  public:
    /// Twice the polygon's signed area: positive when its corners run anticlockwise (y up).
    static float signedArea2(const std::vector<Vector2>& outline);
    /// Corner indices, three per triangle, n - 2 triangles that tile the polygon exactly;
    /// empty for fewer than three corners. A polygon that is not simple still gets n - 2
    /// triangles, though some may overlap.
    static std::vector<std::array<uint32_t, 3>> triangulate(const std::vector<Vector2>& outline);
};

}  // namespace engine
