/*
 * Turns the stored edge lengths and the entity's scale into a Bullet box, which takes half
 * extents, and refuses sizes that have no volume.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

namespace {
Vector3 absolute(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
}  // namespace

void BoxCollider::setSize(Vector3 size) {
    size_ = absolute(size);
    shapeChanged();
}

bool BoxCollider::buildShape(detail::BuiltShape& out, Vector3 scale) const {
    // Taking the absolute value after scaling lets mirrored scales work: size 2 at scale -3 gives
    // a half edge of 3.
    Vector3 half = absolute(Vector3::scale(size_, scale)) * 0.5f;
    float smallest = std::min({half.x, half.y, half.z});
    // One infinite or NaN edge spoils the sum, so a single test covers all three.
    if (!(smallest > 0) || !std::isfinite(half.x + half.y + half.z)) {
        Log::error("box collider on '" + entity().name() + "': its scaled size must be positive and finite");
        return false;
    }
    auto box = std::make_unique<btBoxShape>(detail::toBt(half));
    // Bullet rounds boxes by their margin: thin boxes need a thinner one to keep their size.
    box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
    out.shape = std::move(box);
    return true;
}

}  // namespace engine
