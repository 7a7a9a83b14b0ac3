#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh.h"

namespace engine {

/// Builds a Mesh from simple solids, each placed by the builder's current transform and painted
/// in its current colour. Triangles face outward: their corner order is fixed from the normal,
/// so callers never think about winding. Low-poly by design: boxes and cylinder sides are
/// flat-shaded, spheres smooth.
class MeshBuilder {
public:
    /// Sets the transform applied to every solid added from now on (identity at first).
    MeshBuilder& setTransform(const Matrix4& m);
    /// Sets the transform to translate, rotate and scale (the usual transform order).
    MeshBuilder& place(Vector3 position, Quaternion rotation = {}, Vector3 scale = Vector3::one());
    /// Sets the colour of the vertices added from now on (clamped to 0..1 when stored).
    MeshBuilder& setColor(Color c);

    /// One triangle; `normal` says which side is the front (zero: the side cross(b - a, c - a)
    /// points to).
    MeshBuilder& triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal = {});
    /// A flat quad a-b-c-d (in order around its edge).
    MeshBuilder& quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal = {});
    /// An axis-aligned box (in the current transform) around center.
    MeshBuilder& box(Vector3 center, Vector3 size);
    /// A cylinder (or a cone with topRadius 0, a frustum otherwise) standing on `base` along +Y.
    MeshBuilder& cylinder(Vector3 base, float bottomRadius, float topRadius, float height, int segments = 8,
                          bool capped = true);
    /// An ellipsoid around center with radii along the axes, smooth-shaded.
    MeshBuilder& sphere(Vector3 center, Vector3 radii, int segments = 10, int rings = 6);
    /// A grid of columns x rows heights (row-major, row 0 at z = origin.z), spacing cellSize in
    /// x and z, smooth-shaded; colourOf picks each vertex's colour from its position and normal.
    MeshBuilder& heightfield(const std::vector<float>& heights, int columns, int rows, Vector3 origin, float cellSize,
                             const std::function<Color(Vector3 position, Vector3 normal)>& colourOf);
    /// Copies another mesh's triangles in, through the current transform (its colours kept).
    MeshBuilder& append(const Mesh& mesh);

    size_t vertexCount() const { return vertices_.size(); }
    /// The mesh built so far (draw-only: see Mesh); the builder can go on adding for another.
    std::shared_ptr<const Mesh> build(const std::string& name, bool drawOnly = false) const;

private:
    uint32_t vertex(Vector3 localPosition, Vector3 localNormal);
    uint32_t vertex(Vector3 localPosition, Vector3 localNormal, Color colour);

    Matrix4 transform_;
    Color colour_ = Color::white();
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
