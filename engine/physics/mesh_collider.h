#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// A static triangle mesh in the entity's local space (offset by the centre). Triangles wind
/// clockwise seen from their front; rays and casts hit front faces only. It never carries a
/// dynamic body (a RigidBody on it stays kinematic). The collider keeps the arrays: the physics
/// shape reads them in place.
class MeshCollider : public Collider {
  public:
    /// Replaces the mesh and rebuilds. Indices come in threes and must name existing vertices,
    /// or an error is logged and the collider stays out of the world.
    void setMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

  private:
    bool buildShape(detail::BuiltShape& out, Vector3 scale) const override;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
