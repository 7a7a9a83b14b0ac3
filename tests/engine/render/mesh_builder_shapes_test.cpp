#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/polygon_triangulator.h"

using namespace engine;

namespace {

/// The volume a closed mesh holds, by the divergence theorem: positive only when every
/// triangle faces out (a flipped one subtracts twice its share).
float volumeOf(const Mesh& m) {
    double sum = 0;
    const auto& v = m.vertices();
    const auto& i = m.indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vector3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        sum += Vector3::dot(a, Vector3::cross(b, c)) / 6.0;
    }
    return static_cast<float>(sum);
}

/// How many triangles turn their front away from their own vertices' normals.
int facingFaults(const Mesh& m) {
    int faults = 0;
    const auto& v = m.vertices();
    const auto& i = m.indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const MeshVertex &a = v[i[t]], &b = v[i[t + 1]], &c = v[i[t + 2]];
        const Vector3 front = Vector3::cross(b.position - a.position, c.position - a.position);
        faults += Vector3::dot(front, a.normal + b.normal + c.normal) <= 0;
    }
    return faults;
}

const std::vector<Vector2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// An L: concave at (1, 1); area 3.
const std::vector<Vector2> kEll{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// A comb: a 3 x 2 block with a 1 x 1 notch cut from the middle of its bottom; area 5.
const std::vector<Vector2> kComb{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}, {3, 2}, {0, 2}};

std::vector<Vector2> reversed(std::vector<Vector2> v) { return {v.rbegin(), v.rend()}; }

std::vector<Vector2> circle(int n, float r) {
    std::vector<Vector2> out;
    for (int k = 0; k < n; ++k) {
        const float a = 2.0f * Mathf::kPi * static_cast<float>(k) / static_cast<float>(n);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

/// The point's offset from the Z axis.
Vector3 acrossZ(Vector3 p) { return {p.x, p.y, 0}; }

float triangleArea2(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

TEST(PolygonTriangulator, TilesConcaveOutlinesOfEitherWindingExactly) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        float area;
    };
    const Case cases[] = {{"square", kSquare, 1},          {"L", kEll, 3},
                          {"L, clockwise", reversed(kEll), 3}, {"comb", kComb, 5},
                          {"comb, clockwise", reversed(kComb), 5}};
    for (const Case& c : cases) {
        const auto tris = PolygonTriangulator::triangulate(c.outline);
        ASSERT_EQ(tris.size(), c.outline.size() - 2) << c.name;
        EXPECT_NEAR(std::abs(PolygonTriangulator::signedArea2(c.outline)) * 0.5f, c.area, 1e-5f) << c.name;
        // Every triangle turns the same way and their areas add up to the outline's: no
        // triangle spills over a concave corner (it would count area the outline lacks).
        float sum = 0;
        for (const auto& t : tris) {
            const float a2 = triangleArea2(c.outline[t[0]], c.outline[t[1]], c.outline[t[2]]);
            EXPECT_GT(a2, 0) << c.name << ": each ear anticlockwise";
            sum += a2 * 0.5f;
        }
        EXPECT_NEAR(sum, c.area, 1e-5f) << c.name;
    }
    EXPECT_TRUE(PolygonTriangulator::triangulate({{0, 0}, {1, 0}}).empty());
}

TEST(MeshBuilderShapes, ExtrudedOutlinesAreClosedFaceOutAndLoseABevelsWorth) {
    for (const auto& outline : {kEll, reversed(kEll), kComb}) {
        const float area = std::abs(PolygonTriangulator::signedArea2(outline)) * 0.5f;
        const auto sharp = MeshBuilder().extrude(outline, 0.5f).build("sharp");
        EXPECT_NEAR(volumeOf(*sharp), area * 0.5f, 1e-4f) << "closed, every face out";
        EXPECT_EQ(facingFaults(*sharp), 0);
        EXPECT_EQ(sharp->triangleCount(), 2 * (outline.size() - 2) + 2 * outline.size());
        const auto bevelled = MeshBuilder().extrude(outline, 0.5f, 0.1f).build("bevelled");
        EXPECT_EQ(facingFaults(*bevelled), 0);
        EXPECT_EQ(bevelled->triangleCount(), 2 * (outline.size() - 2) + 6 * outline.size());
        EXPECT_LT(volumeOf(*bevelled), area * 0.5f) << "the rims cut away";
        EXPECT_GT(volumeOf(*bevelled), area * 0.5f * 0.75f);
    }
    // The depth runs along local Z, centred; the builder's transform moves the whole shape.
    const auto placed = MeshBuilder().place({10, 0, 0}).extrude(kSquare, 2).build("placed");
    for (const MeshVertex& v : placed->vertices()) {
        EXPECT_GE(v.position.x, 10);
        EXPECT_LE(std::abs(v.position.z), 1.0f);
    }
}

TEST(MeshBuilderShapes, RoundWallsShadeSmoothAndCornersStayCrisp) {
    // A 24-gon turns 15 degrees a corner: round. A square turns 90: crisp.
    const auto round = MeshBuilder().extrude(circle(24, 1), 1).build("round");
    const auto square = MeshBuilder().extrude(kSquare, 1).build("square");
    int walls = 0;
    for (const MeshVertex& v : round->vertices()) {
        if (std::abs(v.normal.z) > 0.5f) continue;  // a face, not the wall
        const Vector3 radial = acrossZ(v.position).normalized();
        EXPECT_GT(Vector3::dot(v.normal, radial), 0.9999f) << "the normal points straight out";
        ++walls;
    }
    EXPECT_EQ(walls, 24 * 4);
    for (const MeshVertex& v : square->vertices()) {
        const float largest = std::max({std::abs(v.normal.x), std::abs(v.normal.y), std::abs(v.normal.z)});
        EXPECT_NEAR(largest, 1, 1e-5f) << "every normal square to its face";
    }
}

TEST(MeshBuilderShapes, ALatheTurnsItsProfileIntoASolid) {
    // A closed can (radius 1, height 2) and a cone on top: 24 sides.
    const int sides = 24;
    const float polygon = 0.5f * sides * std::sin(2.0f * Mathf::kPi / sides);  // area of the unit 24-gon
    const auto can = MeshBuilder().lathe({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, sides).build("can");
    EXPECT_NEAR(volumeOf(*can), polygon * 2, 1e-3f);
    EXPECT_EQ(facingFaults(*can), 0);
    EXPECT_EQ(can->triangleCount(), static_cast<size_t>(sides * 4)) << "the poles' quads fold to one triangle";
    for (const MeshVertex& v : can->vertices()) {
        const bool lid = std::abs(v.normal.y) > 0.5f;
        if (lid) {
            EXPECT_NEAR(std::abs(v.normal.y), 1, 1e-5f) << "the 90-degree rims stay sharp";
        } else {
            EXPECT_NEAR(Vector3::dot(v.normal, Vector3(v.position.x, 0, v.position.z).normalized()), 1, 1e-4f);
        }
    }
    const auto cone = MeshBuilder().lathe({{0, 0}, {1, 0}, {0, 3}}, sides).build("cone");
    EXPECT_NEAR(volumeOf(*cone), polygon * 3 / 3, 1e-3f);
}

TEST(MeshBuilderShapes, ATubeFollowsItsPathRoundAndCappedWithoutTwisting) {
    const float r = 0.1f;
    const std::vector<Vector3> bend{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}};
    const auto tube = MeshBuilder().tube(bend, r, 16).build("tube");
    EXPECT_EQ(facingFaults(*tube), 0);
    EXPECT_GT(volumeOf(*tube), 0) << "closed and facing out";
    const float polygon = 0.5f * 16 * std::sin(2.0f * Mathf::kPi / 16) * r * r;
    EXPECT_NEAR(volumeOf(*tube), polygon * 2, polygon * 0.05f) << "the section times the length: a bend keeps its thickness";
    // A straight tube's far ring lines up with its near one.
    const auto straight = MeshBuilder().tube({{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}}, r, 8).build("straight");
    for (const MeshVertex& v : straight->vertices()) {
        if (std::abs(v.normal.z) > 0.5f) continue;  // an end cap
        EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4f);
        EXPECT_NEAR(acrossZ(v.position).magnitude(), r, 1e-5f);
        EXPECT_NEAR(Vector3::dot(v.normal, acrossZ(v.position).normalized()), 1.0f, 1e-4f);
        const float angle = std::atan2(v.position.y, v.position.x) / (2.0f * Mathf::kPi) * 8;
        EXPECT_NEAR(angle, std::round(angle), 1e-3f) << "every ring on the same eight angles";
    }
}

TEST(MeshBuilderShapes, AChamferedBoxFillsItsSizeLessItsEdges) {
    const Vector3 size{1, 2, 3};
    const auto plain = MeshBuilder().chamferedBox({5, 0, 0}, size, 0).build("plain");
    EXPECT_EQ(plain->triangleCount(), 12u);
    const auto cut = MeshBuilder().chamferedBox({5, 0, 0}, size, 0.1f).build("cut");
    EXPECT_EQ(facingFaults(*cut), 0);
    EXPECT_LT(volumeOf(*cut), 6.0f);
    // Twelve edges lose a prism of c^2 / 2 per metre each (the corners a little less).
    const float c = 0.1f, edges = 4 * (1 + 2 + 3) * c * c * 0.5f;
    EXPECT_NEAR(volumeOf(*cut), 6.0f - edges, 0.01f);
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : cut->vertices()) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    EXPECT_NEAR(hi.x - lo.x, 1, 1e-5f);
    EXPECT_NEAR(hi.y - lo.y, 2, 1e-5f);
    EXPECT_NEAR(hi.z - lo.z, 3, 1e-5f);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 5, 1e-5f) << "around its centre";
}

TEST(MeshBuilderShapes, ASoftDiscIsOpaqueInTheMiddleAndClearAtItsRimFacingMinusZ) {
    const auto disc = MeshBuilder().setColor({1, 1, 1, 0.8f}).softDisc(2, 12, 3).build("disc");
    EXPECT_EQ(disc->triangleCount(), 12u + 2 * 12 * 2);
    EXPECT_EQ(facingFaults(*disc), 0);
    for (const MeshVertex& v : disc->vertices()) {
        const float r = v.position.magnitude() / 2;
        EXPECT_NEAR(v.position.z, 0, 1e-6f);
        EXPECT_FLOAT_EQ(v.normal.z, -1) << "seen by an eye looking along +Z";
        EXPECT_NEAR(v.a / 255.0f, 0.8f * (1 - r * r) * (1 - r * r), 1.0f / 255) << "at r = " << r;
    }
    // The front faces -Z: every triangle's corners turn the same way seen from there.
    const auto& i = disc->indices();
    const auto& v = disc->vertices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vector3 front = Vector3::cross(v[i[t + 1]].position - v[i[t]].position, v[i[t + 2]].position - v[i[t]].position);
        EXPECT_LT(front.z, 0);
    }
}
