#pragma once
#include <vector>

#include "engine/core/math/vector3.h"

namespace engine {

/// The ground as a grid of height samples: sample (x, z) lies at
/// origin + (x * cellSize, heights[z * width + x], z * cellSize). World metres.
struct NavTerrain {
    Vector3 origin;
    /// Samples along +X and along +Z; a terrain needs at least 2 of each.
    int width = 0;
    int depth = 0;
    /// Metres between neighbouring samples.
    float cellSize = 1.0f;
    /// width * depth heights in metres above origin.y, row by row along +Z.
    std::vector<float> heights;

    /// The world position of sample (x, z); both must be in range.
    Vector3 sample(int x, int z) const {
        return origin + Vector3(x * cellSize, heights[static_cast<size_t>(z) * width + x], z * cellSize);
    }
};

/// A solid box standing on or in the ground (a rock, a hut), turned about the vertical axis.
struct NavBox {
    Vector3 center;
    Vector3 halfExtents;
    /// Turn about +Y in degrees; a positive yaw turns +Z toward +X.
    float yawDegrees = 0;
    /// Whether agents may stand on its top.
    bool walkable = false;
};

/// A solid upright cylinder (a tree trunk, a post) from its base centre up by height.
struct NavCylinder {
    Vector3 base;
    float radius = 0.5f;
    float height = 2.0f;
    bool walkable = false;
};

/// Triangles in world space (a bridge, a ramp, a cabin floor). Faces agents may stand on wind
/// clockwise seen from above (the front-face order of our left-handed axes); steep faces and
/// faces seen from below block but are never walked on.
struct NavTriangleMesh {
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle.
    std::vector<int> indices;
    bool walkable = true;
};

/// Everything a navmesh is baked from. Plain data so that a scene, a tool or a test can build
/// it without the physics or renderer.
struct NavGeometry {
    NavTerrain terrain;
    std::vector<NavBox> boxes;
    std::vector<NavCylinder> cylinders;
    std::vector<NavTriangleMesh> meshes;
};

}  // namespace engine
