/*
 * Builds a Bullet sphere from the radius and the largest scale axis; setRadius calls shapeChanged,
 * and the size is checked only when buildShape runs.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius_ = std::abs(radius);
    shapeChanged();
}

bool SphereCollider::buildShape(detail::BuiltShape& out, Vector3 scale) const {
    float r = radius_ * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // Written as !(r > 0) so that NaN is refused too. Radius 0.5 under scale (1, -3, 2) gives 1.5.
    if (!(r > 0) || !std::isfinite(r)) {
        Log::error("sphere collider on '" + entity().name() +
                   "': its scaled radius must be positive and finite");
        return false;
    }
    out.shape = std::make_unique<btSphereShape>(r);
    return true;
}

}  // namespace engine
