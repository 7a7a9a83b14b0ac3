/*
 * Collects vertices and indices for procedural models and hands copies of them to a Mesh. The
 * shapes add their corners through vertex(), which applies the current transform, so a transform
 * or colour set now affects only what is added later. Flat-sided shapes go through triangle(),
 * which gives each triangle three vertices of its own; the sphere and the heightfield share
 * vertices between neighbours and write their indices themselves.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine {

namespace {

// Clamps first, because a value above 1 would not fit a byte, then rounds: 0.5 gives 128. A byte
// divided by 255, as append() does, comes back unchanged.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

MeshBuilder& MeshBuilder::setTransform(const Matrix4& m) {
    transform_ = m;
    return *this;
}

MeshBuilder& MeshBuilder::place(Vector3 position, Quaternion rotation, Vector3 scale) {
    return setTransform(Matrix4::trs(position, rotation, scale));
}

MeshBuilder& MeshBuilder::setColor(Color c) {
    colour_ = c;
    return *this;
}

uint32_t MeshBuilder::vertex(Vector3 p, Vector3 n) { return vertex(p, n, colour_); }

uint32_t MeshBuilder::vertex(Vector3 p, Vector3 n, Color c) {
    MeshVertex v;
    v.position = transform_.transformPoint(p);
    v.normal = transform_.transformDirection(n).normalized();
    v.r = toByte(c.r);
    v.g = toByte(c.g);
    v.b = toByte(c.b);
    v.a = toByte(c.a);
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

MeshBuilder& MeshBuilder::triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
    const Vector3 face = Vector3::cross(b - a, c - a);
    // A zero normal asks for the one the corner order implies; the swap below then does not
    // happen.
    if (normal.sqrMagnitude() == 0) normal = face.normalized();
    // With a normal given, callers may pass the corners in either order: b and c change places
    // when the face points away from it.
    if (Vector3::dot(face, normal) < 0) std::swap(b, c);
    const uint32_t i = vertex(a, normal);
    vertex(b, normal);
    vertex(c, normal);
    indices_.insert(indices_.end(), {i, i + 1, i + 2});
    return *this;
}

MeshBuilder& MeshBuilder::quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    // Settled once from the first three corners, so both halves get the same normal. The corners
    // must follow the outline, as the quad is cut from a to c.
    if (normal.sqrMagnitude() == 0) normal = Vector3::cross(b - a, c - a).normalized();
    triangle(a, b, c, normal);
    return triangle(a, c, d, normal);
}

MeshBuilder& MeshBuilder::box(Vector3 c, Vector3 size) {
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    // Each face has its outward normal and the two axes that span it. The order of u and v does
    // not matter, since triangle() turns the corners to suit n.
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : kFaces) {
        // For a size of (2, 4, 6) the +x face lies 1 from the centre and reaches 3 either way in z
        // and 2 in y.
        const Vector3 centre = c + Vector3::scale(f.n, h);
        const Vector3 u = Vector3::scale(f.u, h), v = Vector3::scale(f.v, h);
        quad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, f.n);
    }
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(Vector3 base, float r0, float r1, float height, int segments, bool capped) {
    segments = std::max(segments, 3);
    const Vector3 top = base + Vector3{0, height, 0};
    // Radius lost per unit of height, used as the y of the side's normal: from 1 to 0 over a
    // height of 2 it is 0.5, tilting the normal upwards, and equal radii give 0. The floor on the
    // height avoids dividing by zero.
    const float slope = (r0 - r1) / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Mathf::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        // One normal for the whole segment, taken at its middle, so the sides look faceted.
        const Vector3 mid = (d0 + d1).normalized();
        const Vector3 n = Vector3{mid.x, slope, mid.z}.normalized();
        // With a top radius of 0 the sides meet in a point: half of each quad would have no area,
        // and neither would a top cap.
        if (r1 > 0) {
            quad(base + d0 * r0, base + d1 * r0, top + d1 * r1, top + d0 * r1, n);
        } else {
            triangle(base + d0 * r0, base + d1 * r0, top, n);
        }
        if (capped) {
            triangle(base, base + d1 * r0, base + d0 * r0, Vector3::down());
            if (r1 > 0) triangle(top, top + d0 * r1, top + d1 * r1, Vector3::up());
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::sphere(Vector3 c, Vector3 radii, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // The builder may already hold other shapes, so the new indices count from here.
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (int ring = 0; ring <= rings; ++ring) {
        const float phi = Mathf::kPi * static_cast<float>(ring) / static_cast<float>(rings);
        // Runs to `segments` inclusive: the seam's vertices are stored twice, so the last cell
        // needs no wrap-around, and a ring holds segments + 1 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * Mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 unit{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // Dividing by the radii gives the ellipsoid's own normal, which matches the direction
            // from the centre only where the radii agree or on an axis. The radii must not be 0.
            const Vector3 n = Vector3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}.normalized();
            vertex(c + Vector3::scale(unit, radii), n);
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = first + ring * stride + s, b = a + stride;
            // Seen from outside these run clockwise, the front-face order of the renderer.
            indices_.insert(indices_.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::heightfield(const std::vector<float>& heights, int columns, int rows, Vector3 origin,
                                      float cellSize, const std::function<Color(Vector3, Vector3)>& colourOf) {
    if (columns < 2 || rows < 2 || heights.size() < static_cast<size_t>(columns * rows)) return *this;
    // Clamping lets the normals on the border ask for neighbours outside the grid; they get the
    // edge's own height.
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, columns - 1);
        z = std::clamp(z, 0, rows - 1);
        return heights[static_cast<size_t>(z * columns + x)];
    };
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < columns; ++x) {
            const Vector3 p = origin + Vector3{static_cast<float>(x) * cellSize, h(x, z), static_cast<float>(z) * cellSize};
            // Slope taken across two cells: heights of 1 on the left and 3 on the right with a
            // cell size of 1 give (-2, 2, 0) before normalising, leaning away from the rise.
            const Vector3 n = Vector3{h(x - 1, z) - h(x + 1, z), 2.0f * cellSize, h(x, z - 1) - h(x, z + 1)}.normalized();
            // The callback sees position and normal before the transform, and its colour is used
            // instead of the one from setColor.
            vertex(p, n, colourOf(p, n));
        }
    }
    const uint32_t stride = static_cast<uint32_t>(columns);
    for (uint32_t z = 0; z + 1 < static_cast<uint32_t>(rows); ++z) {
        for (uint32_t x = 0; x + 1 < stride; ++x) {
            const uint32_t a = first + z * stride + x, b = a + stride;
            // Seen from above: a -> b (+z) -> a + 1 (+x) runs clockwise.
            indices_.insert(indices_.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return *this;
}

// The current transform applies to the copy, but the mesh keeps its own colours. A draw-only mesh
// that has released its arrays adds nothing.
MeshBuilder& MeshBuilder::append(const Mesh& mesh) {
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (const MeshVertex& v : mesh.vertices()) {
        vertex(v.position, v.normal,
               Color{static_cast<float>(v.r) / 255.0f, static_cast<float>(v.g) / 255.0f,
                     static_cast<float>(v.b) / 255.0f, static_cast<float>(v.a) / 255.0f});
    }
    for (uint32_t i : mesh.indices()) indices_.push_back(first + i);
    return *this;
}

// Copies the arrays, so the builder can be extended and built again without touching meshes
// already made.
std::shared_ptr<const Mesh> MeshBuilder::build(const std::string& name, bool drawOnly) const {
    return std::make_shared<const Mesh>(name, vertices_, indices_, drawOnly);
}

}  // namespace engine
