/*
 * Turns vertex and index arrays into a Bullet triangle shape. setMesh stores the arrays and
 * triggers a rebuild; buildShape checks them and stacks three objects, an array view, a tree over
 * it and a scaled wrapper, each pointing into the one before. All three are handed over together,
 * because the outer ones hold bare pointers to the inner.
 */
#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Bullet reads the vertex array in place");

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

bool MeshCollider::buildShape(detail::BuiltShape& out, Vector3 scale) const {
    if (vertices_.empty() && indices_.empty()) return false;  // no mesh yet
    int count = static_cast<int>(vertices_.size());
    // Vertices without indices count as an error here, not as a mesh still to come.
    bool indexed = !indices_.empty() && indices_.size() % 3 == 0 &&
                   std::all_of(indices_.begin(), indices_.end(), [&](int i) { return i >= 0 && i < count; });
    // Mirrored scales lose their sign: (-2, 1, 1) builds the same shape as (2, 1, 1).
    Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    if (!indexed || !(s.x > 0 && s.y > 0 && s.z > 0)) {
        Log::error("mesh collider on '" + entity().name() +
                   "': needs triangles (indices in threes, each naming a vertex) and a non-zero scale");
        return false;
    }
    // Bullet only reads these arrays; the collider keeps them alive and unchanged until rebuilt.
    auto mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices_.size() / 3), const_cast<int*>(indices_.data()),
        3 * static_cast<int>(sizeof(int)), count, const_cast<btScalar*>(&vertices_.front().x),
        static_cast<int>(sizeof(Vector3)));
    auto inner = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(inner.get(), detail::toBt(s));
    out.inner = std::move(inner);
    out.mesh = std::move(mesh);
    return true;
}

}  // namespace engine
