#pragma once
#include <array>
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
/// flat-shaded, spheres smooth; the modelling shapes (extruded outlines, lathes, tubes) are
/// smooth where round and crisp at their corners.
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
    /// A flat outline (local XY; concave allowed, either winding, no holes) pushed out along Z
    /// from -depth / 2 to +depth / 2, both rims cut at 45 degrees by `bevel` metres (0: sharp;
    /// at most 45 % of the depth). The walls shade smooth across corners that turn by less than
    /// `smoothDegrees`, so a curve drawn with many corners looks round while real corners stay
    /// crisp. Triangles: 2n - 4 for the faces, 2n for the walls, 4n more with a bevel.
    MeshBuilder& extrude(const std::vector<Vector2>& outline, float depth, float bevel = 0,
                         float smoothDegrees = 30);
    /// A surface turned about the local Y axis: `profile` holds (radius, height) points from the
    /// bottom up; a point of radius 0 closes that end. Smooth around; along the profile smooth
    /// where it turns by less than `smoothDegrees`.
    MeshBuilder& lathe(const std::vector<Vector2>& profile, int segments = 12, float smoothDegrees = 30);
    /// A round tube of `radius` through the points of `path` (2 or more), smooth around, its two
    /// ends capped flat. The cross-section turns with the path without twisting.
    MeshBuilder& tube(const std::vector<Vector3>& path, float radius, int sides = 8);
    /// An axis-aligned box around center whose 12 edges are cut at 45 degrees by `chamfer`
    /// metres (at most 45 % of the smallest side; 0 gives a plain box).
    MeshBuilder& chamferedBox(Vector3 center, Vector3 size, float chamfer);
    /// A flat round sprite of `radius` in local XY, its front to -Z (toward an eye looking down
    /// +Z at it), the current colour at its centre fading to clear at its rim along
    /// (1 - r^2)^2: soft smoke and glow without a texture. `rings` bands of `segments` sides.
    MeshBuilder& softDisc(float radius, int segments = 12, int rings = 3);
    /// Copies another mesh's triangles in, through the current transform (its colours kept).
    MeshBuilder& append(const Mesh& mesh);

    size_t vertexCount() const { return vertices_.size(); }
    /// The mesh built so far (draw-only: see Mesh); the builder can go on adding for another.
    std::shared_ptr<const Mesh> build(const std::string& name, bool drawOnly = false) const;

private:
    uint32_t vertex(Vector3 localPosition, Vector3 localNormal);
    uint32_t vertex(Vector3 localPosition, Vector3 localNormal, Color colour);
    /// A triangle of three added vertices, its corners ordered to face the way their normals
    /// point together.
    void face(uint32_t a, uint32_t b, uint32_t c);
    /// A quad of four corners with a normal each (smooth shading across the shapes' bands).
    void smoothQuad(const std::array<Vector3, 4>& corners, const std::array<Vector3, 4>& normals);

    Matrix4 transform_;
    Color colour_ = Color::white();
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
