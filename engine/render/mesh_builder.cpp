/*
 * Collects vertices and indices from simple shapes into two growing lists, which build() passes on
 * to a Mesh. Shapes are worked out in local space, and each vertex goes through vertex(), which
 * applies the transform current at that moment, so the transform must be set before the shape it
 * is meant for. Corner order comes from the normals in triangle() and face(), while the sphere,
 * the heightfield and append() write their indices directly. Outlines and profiles first become
 * 2-D edge normals, which settle both the shading and the side that faces out.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/render/polygon_triangulator.h"

namespace engine {

namespace {

// Rounds instead of cutting off, so a byte that append() divides by 255 comes back as the same
// byte; 0.5 becomes 127.5 and is stored as 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A length of 1e-9 or less gives zero instead of a division by almost nothing, as when two
// opposite normals are summed where an outline folds straight back.
Vector2 unit2(Vector2 v) {
    const float m = v.magnitude();
    return m > 1e-9f ? v * (1.0f / m) : Vector2{};
}

/// The outward normal of the edge a -> b of an outline whose outside lies to its right.
Vector2 rightNormal(Vector2 a, Vector2 b) {
    return unit2({b.y - a.y, a.x - b.x});
}

/// The 2-D normal each edge of a polyline uses at its start and its end: its own, or, at a
/// corner that turns by less than `smoothDegrees`, the mean of its and its neighbour's.
std::vector<std::array<Vector2, 2>> edgeEndNormals(const std::vector<Vector2>& edges, bool closed,
                                                   float smoothDegrees) {
    const size_t n = edges.size();
    const float smoothCos = std::cos(smoothDegrees * Mathf::kDeg2Rad);
    std::vector<std::array<Vector2, 2>> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = {edges[i], edges[i]};
    for (size_t i = 0; i < n; ++i) {
        if (!closed && i + 1 == n) break;
        const size_t j = (i + 1) % n;
        const Vector2 a = edges[i], b = edges[j];
        // `edges` holds unit normals, so the dot product is the cosine of the turn. At 30 degrees
        // the limit is about 0.866: a 45-degree turn (0.707) stays crisp, a 20-degree one (0.940)
        // is blended.
        if (a.x * b.x + a.y * b.y < smoothCos) continue;
        out[i][1] = out[j][0] = unit2(a + b);
    }
    return out;
}

Vector3 in3(Vector2 v, float z) { return {v.x, v.y, z}; }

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

// Calls in a row return consecutive indices; triangle() and smoothQuad() rely on that when they
// count on from their first vertex.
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

// The three vertices are not shared, so one normal shades the triangle flat. Corners (0,0,0),
// (1,0,0), (0,1,0) have the cross product (0,0,1); with the normal (0,0,-1) the dot product is -1,
// so b and c change places.
MeshBuilder& MeshBuilder::triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
    const Vector3 face = Vector3::cross(b - a, c - a);
    if (normal.sqrMagnitude() == 0) normal = face.normalized();
    if (Vector3::dot(face, normal) < 0) std::swap(b, c);
    const uint32_t i = vertex(a, normal);
    vertex(b, normal);
    vertex(c, normal);
    indices_.insert(indices_.end(), {i, i + 1, i + 2});
    return *this;
}

// Cut along the diagonal a-c. A zero normal is worked out here once, so both halves get the same
// one and face the same way.
MeshBuilder& MeshBuilder::quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    if (normal.sqrMagnitude() == 0) normal = Vector3::cross(b - a, c - a).normalized();
    triangle(a, b, c, normal);
    return triangle(a, c, d, normal);
}

MeshBuilder& MeshBuilder::box(Vector3 c, Vector3 size) {
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    // Each row is a normal and two axes lying in the face. The axes need no particular handedness,
    // because triangle() orders the corners by the normal: the +X row as listed runs inward and is
    // swapped.
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : kFaces) {
        const Vector3 centre = c + Vector3::scale(f.n, h);
        const Vector3 u = Vector3::scale(f.u, h), v = Vector3::scale(f.v, h);
        quad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, f.n);
    }
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(Vector3 base, float r0, float r1, float height, int segments, bool capped) {
    segments = std::max(segments, 3);
    const Vector3 top = base + Vector3{0, height, 0};
    // The upward lean of the side normal: radius lost per unit of height. Radii 1 and 0 over
    // height 1 give 1, a normal at 45 degrees; equal radii give 0, a level one. The floor keeps a
    // height of 0 from dividing by zero.
    const float slope = (r0 - r1) / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Mathf::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const Vector3 mid = (d0 + d1).normalized();
        const Vector3 n = Vector3{mid.x, slope, mid.z}.normalized();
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
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    // The last column repeats the first and each pole is a whole row, so the index loop needs no
    // wrap: 10 segments and 6 rings make 7 rows of 11, which is 77 vertices.
    for (int ring = 0; ring <= rings; ++ring) {
        const float phi = Mathf::kPi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * Mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 unit{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // On an ellipsoid the direction from the centre is not the normal; dividing by the
            // radii makes it stand square to the surface. The radii must be nonzero.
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
    // Past the border the nearest edge height is repeated, so the normals below can ask for
    // neighbours that do not exist.
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, columns - 1);
        z = std::clamp(z, 0, rows - 1);
        return heights[static_cast<size_t>(z * columns + x)];
    };
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < columns; ++x) {
            const Vector3 p = origin + Vector3{static_cast<float>(x) * cellSize, h(x, z), static_cast<float>(z) * cellSize};
            // The slope is taken between the neighbours two cells apart: heights rising by 1 a
            // cell along x, with cells of size 1, give (-2, 2, 0), a normal leaning 45 degrees
            // toward -x.
            const Vector3 n = Vector3{h(x - 1, z) - h(x + 1, z), 2.0f * cellSize, h(x, z - 1) - h(x, z + 1)}.normalized();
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

// Compares stored vertices, so positions and normals are both already transformed. Only indices
// trade places; the vertices, which other triangles may share, stay as they are.
void MeshBuilder::face(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
    const Vector3 facing = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
    if (Vector3::dot(Vector3::cross(pb - pa, pc - pa), facing) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

// The two halves share four vertices, but neighbouring quads do not. A seam between quads looks
// smooth only when the caller gives both the same normals along it.
void MeshBuilder::smoothQuad(const std::array<Vector3, 4>& p, const std::array<Vector3, 4>& n) {
    const uint32_t i = vertex(p[0], n[0]);
    for (int k = 1; k < 4; ++k) vertex(p[static_cast<size_t>(k)], n[static_cast<size_t>(k)]);
    // A corner on the axis (a lathe's pole) folds the quad to one triangle: skip the empty one.
    if (Vector3::distance(p[0], p[1]) > 1e-7f) face(i, i + 1, i + 2);
    // With a pole at the bottom, corners 0 and 1 meet and only 0-2-3 is left; with one at the top,
    // only 0-1-2.
    if (Vector3::distance(p[2], p[3]) > 1e-7f) face(i, i + 2, i + 3);
}

MeshBuilder& MeshBuilder::extrude(const std::vector<Vector2>& outline, float depth, float bevel, float smoothDegrees) {
    const size_t n = outline.size();
    if (n < 3 || depth <= 0) return *this;
    // A clockwise outline has a negative area and its outside on the left, so -1 turns its edge
    // normals outward.
    const float winding = PolygonTriangulator::signedArea2(outline) >= 0 ? 1.0f : -1.0f;
    // Walking an anticlockwise outline, the outside is on the right.
    std::vector<Vector2> edges(n);
    for (size_t i = 0; i < n; ++i) edges[i] = rightNormal(outline[i], outline[(i + 1) % n]) * winding;
    const auto ends = edgeEndNormals(edges, true, smoothDegrees);
    // The limit always leaves some straight wall: at depth 1 a bevel of 0.6 becomes 0.45, so h is
    // 0.5 and wall 0.05.
    bevel = std::clamp(bevel, 0.0f, depth * 0.45f);
    const float h = depth * 0.5f, wall = h - bevel;

    // The faces are the outline drawn in by the bevel (along each corner's mitre).
    std::vector<Vector2> inset(outline);
    for (size_t i = 0; i < n && bevel > 0; ++i) {
        const Vector2 before = edges[(i + n - 1) % n], after = edges[i];
        const Vector2 mitre = unit2(before + after);
        // To move both edges in by one bevel, the corner must go further along the mitre: at a
        // square corner cosHalf is 0.707 and the step 1.414 bevels. The floor of 0.35 holds a very
        // sharp corner to about 2.86 bevels.
        const float cosHalf = std::max(mitre.x * after.x + mitre.y * after.y, 0.35f);
        inset[i] = outline[i] - mitre * (bevel / cosHalf);
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vector2 n0 = ends[i][0], n1 = ends[i][1];
        smoothQuad({in3(outline[i], -wall), in3(outline[j], -wall), in3(outline[j], wall), in3(outline[i], wall)},
                   {in3(n0, 0), in3(n1, 0), in3(n1, 0), in3(n0, 0)});
        if (bevel <= 0) continue;
        for (float side : {1.0f, -1.0f}) {
            const Vector3 m0 = in3(n0, side).normalized(), m1 = in3(n1, side).normalized();
            smoothQuad({in3(outline[i], side * wall), in3(outline[j], side * wall), in3(inset[j], side * h),
                        in3(inset[i], side * h)},
                       {m0, m1, m1, m0});
        }
    }
    // The corner indices found on the outline also fit `inset`, which keeps one point per corner
    // in the same order. Each triangle serves front and back, and triangle() reorders it for the
    // side it faces.
    for (const auto& t : PolygonTriangulator::triangulate(outline)) {
        for (float side : {1.0f, -1.0f}) {
            triangle(in3(inset[t[0]], side * h), in3(inset[t[1]], side * h), in3(inset[t[2]], side * h),
                     {0, 0, side});
        }
    }
    return *this;
}

// The profile's direction matters: normals are taken on its right and face() follows them, so
// points listed from the top down would turn the surface inward.
MeshBuilder& MeshBuilder::lathe(const std::vector<Vector2>& profile, int segments, float smoothDegrees) {
    if (profile.size() < 2) return *this;
    segments = std::max(segments, 3);
    std::vector<Vector2> edges(profile.size() - 1);
    // Going up the profile, the outside (larger radius) is on the right.
    for (size_t i = 0; i + 1 < profile.size(); ++i) edges[i] = rightNormal(profile[i], profile[i + 1]);
    const auto ends = edgeEndNormals(edges, false, smoothDegrees);
    // Turns (radius, height) about Y: (2, 1) at a quarter turn, c = 0 and s = 1, becomes (0, 1,
    // 2).
    auto around = [](Vector2 v, float c, float s) { return Vector3{v.x * c, v.y, v.x * s}; };
    for (size_t i = 0; i < edges.size(); ++i) {
        const Vector2 a = profile[i], b = profile[i + 1];
        for (int k = 0; k < segments; ++k) {
            const float t0 = 2.0f * Mathf::kPi * static_cast<float>(k) / static_cast<float>(segments);
            const float t1 = 2.0f * Mathf::kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
            const float c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
            const Vector3 na0 = around(ends[i][0], c0, s0).normalized(), na1 = around(ends[i][0], c1, s1).normalized();
            const Vector3 nb0 = around(ends[i][1], c0, s0).normalized(), nb1 = around(ends[i][1], c1, s1).normalized();
            smoothQuad({around(a, c0, s0), around(a, c1, s1), around(b, c1, s1), around(b, c0, s0)},
                       {na0, na1, nb1, nb0});
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::tube(const std::vector<Vector3>& path, float radius, int sides) {
    if (path.size() < 2 || radius <= 0) return *this;
    sides = std::max(sides, 3);
    const size_t n = path.size();
    std::vector<Vector3> tangents(n);
    // An inner tangent runs from the point before to the point after; an end uses itself for the
    // one it lacks. For (0,0,0), (1,0,0), (1,1,0) the middle tangent is (0.707, 0.707, 0).
    for (size_t i = 0; i < n; ++i) tangents[i] = (path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]).normalized();
    // The first cross-section's "up" is any direction across the path; each next one is the
    // last carried over (parallel transport), so the tube never twists.
    Vector3 u = Vector3::cross(tangents[0], std::abs(tangents[0].y) < 0.9f ? Vector3::up() : Vector3::right());
    // `rings` keeps the unit directions used as normals, `offsets` the stretched distances from
    // the path used for the corners.
    std::vector<std::vector<Vector3>> rings(n), offsets(n);
    for (size_t i = 0; i < n; ++i) {
        // Dropping the part along the new tangent carries u to this point; at the first point u
        // already lies across the path and only its length changes.
        u = Vector3::projectOnPlane(u, tangents[i]).normalized();
        const Vector3 v = Vector3::cross(tangents[i], u);
        // At a bend the section lies in the mitre plane, stretched across the bend so the
        // tube keeps its thickness on both sides of the corner.
        const Vector3 in = i > 0 ? (path[i] - path[i - 1]).normalized() : tangents[i];
        const Vector3 out = i + 1 < n ? (path[i + 1] - path[i]).normalized() : tangents[i];
        const Vector3 across = (in - out).normalized();
        // The part added beyond 1: a right angle with equal legs gives 1 / 0.707 - 1, about 0.414,
        // and a straight run gives 0. The floor of 0.3 caps the widening at about 3.33 times.
        const float stretch = 1.0f / std::max(Vector3::dot(in, tangents[i]), 0.3f) - 1.0f;
        for (int k = 0; k < sides; ++k) {
            const float t = 2.0f * Mathf::kPi * static_cast<float>(k) / static_cast<float>(sides);
            const Vector3 w = u * std::cos(t) + v * std::sin(t);
            rings[i].push_back(w);
            offsets[i].push_back((w + across * (Vector3::dot(w, across) * stretch)) * radius);
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        for (size_t k = 0; k < static_cast<size_t>(sides); ++k) {
            const size_t l = (k + 1) % static_cast<size_t>(sides);
            const auto& r0 = rings[i];
            const auto& r1 = rings[i + 1];
            const auto& o0 = offsets[i];
            const auto& o1 = offsets[i + 1];
            smoothQuad({path[i] + o0[k], path[i] + o0[l], path[i + 1] + o1[l], path[i + 1] + o1[k]},
                       {r0[k], r0[l], r1[l], r1[k]});
        }
    }
    // The caps get vertices of their own with a flat normal, which keeps the rim crisp.
    for (size_t end : {size_t{0}, n - 1}) {
        const Vector3 outward = end == 0 ? tangents[0] * -1.0f : tangents[n - 1];
        for (size_t k = 0; k < static_cast<size_t>(sides); ++k) {
            const size_t l = (k + 1) % static_cast<size_t>(sides);
            triangle(path[end], path[end] + offsets[end][k], path[end] + offsets[end][l], outward);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::chamferedBox(Vector3 center, Vector3 size, float chamfer) {
    // Being at most 45 % of the smallest side, this also fits the bevel limit extrude() sets from
    // size.z, so all the cuts keep one width.
    const float c = std::clamp(chamfer, 0.0f, std::min({size.x, size.y, size.z}) * 0.45f);
    if (c <= 0) return box(center, size);
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    // The slanted sides of this octagon are the four cuts along Z; the bevel in extrude() makes
    // the eight around the two Z faces.
    const std::vector<Vector2> outline{{-x + c, -y}, {x - c, -y}, {x, -y + c}, {x, y - c},
                                       {x - c, y},  {-x + c, y}, {-x, y - c}, {-x, -y + c}};
    // extrude() centres its solid on the local origin, so the centre is slipped in beneath the
    // caller's transform, which is put back afterwards.
    const Matrix4 saved = transform_;
    transform_ = saved * Matrix4::trs(center, {}, Vector3::one());
    // The 45-degree corners are edges, never rounded.
    extrude(outline, size.z, c, 10);
    transform_ = saved;
    return *this;
}

MeshBuilder& MeshBuilder::softDisc(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    const Vector3 front{0, 0, -1};
    const uint32_t centre = vertex({}, front);
    for (int ring = 1; ring <= rings; ++ring) {
        const float r = static_cast<float>(ring) / static_cast<float>(rings);
        // With 3 rings the alpha is multiplied by 0.790, 0.309 and, at the rim, 0.
        const float falloff = (1 - r * r) * (1 - r * r);
        Color c = colour_;
        c.a *= falloff;
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * Mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
            vertex({std::cos(a) * r * radius, std::sin(a) * r * radius, 0}, front, c);
        }
    }
    const uint32_t n = static_cast<uint32_t>(segments);
    for (uint32_t s = 0; s < n; ++s) face(centre, centre + 1 + s, centre + 1 + (s + 1) % n);
    for (uint32_t ring = 1; ring < static_cast<uint32_t>(rings); ++ring) {
        // Rings lie one after another behind the centre vertex, so the next ring out starts n
        // further on.
        const uint32_t inner = centre + 1 + (ring - 1) * n, outer = inner + n;
        for (uint32_t s = 0; s < n; ++s) {
            const uint32_t t = (s + 1) % n;
            face(inner + s, outer + s, outer + t);
            face(inner + s, outer + t, inner + t);
        }
    }
    return *this;
}

// Indices are moved up by the vertices already here: with 8 in the list, index 2 becomes 10. The
// corner order is kept as it comes.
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

// Both lists stay filled, so a later mesh from the same builder contains these shapes too.
std::shared_ptr<const Mesh> MeshBuilder::build(const std::string& name, bool drawOnly) const {
    return std::make_shared<const Mesh>(name, vertices_, indices_, drawOnly);
}

}  // namespace engine
