/*
 * Builds a Bullet capsule from radius, full height and axis, after applying the entity's scale.
 * Setters store lengths as absolute values and then report the change through shapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::abs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::abs(height);
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
    direction_ = axis;
    shapeChanged();
}

bool CapsuleCollider::buildShape(detail::BuiltShape& out, Vector3 scale) const {
    const float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    int axis = static_cast<int>(direction_);
    // The modulo picks the two axes other than the capsule's own: for Y (1) these are 2 and 0.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = radius_ * across;
    // Bullet wants the length between the cap centres. Radius 0.5 and height 2 along Y at scale
    // (1, 2, 3) give r = 1.5 and 4 - 3 = 1; a height shorter than the caps gives 0, a sphere.
    float cylinder = std::max(0.0f, height_ * s[axis] - 2 * r);
    if (!(r > 0) || !std::isfinite(r + cylinder)) {
        Log::error("capsule collider on '" + entity().name() +
                   "': its scaled radius must be positive and finite");
        return false;
    }
    switch (direction_) {
        case Axis::X:
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            break;
        case Axis::Y:
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        case Axis::Z:
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
    }
    return true;
}

}  // namespace engine
