#pragma once
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace engine {

class Collider;
class Entity;

/// One hit of a ray, a line or a sphere cast, in world space.
struct RaycastHit {
    /// Where the ray met the surface (for a sphere cast: where the sphere touched it).
    Vector3 point;
    /// Unit surface normal at the point, facing the caster.
    Vector3 normal;
    /// Metres from the origin along the direction (for a sphere cast: how far its centre went).
    float distance = 0;
    /// The collider hit; reads as none once it is destroyed, so a kept hit never dangles.
    Handle<Collider> collider;

    /// The entity of the collider hit, or nullptr once the collider is destroyed.
    Entity* entity() const;
};

}  // namespace engine
