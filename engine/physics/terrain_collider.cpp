/*
 * Keeps a grid of heights and turns it into a Bullet heightfield with its corner sample at the
 * collider's origin. setHeights stores what it gets and calls shapeChanged; the checks wait for
 * buildShape, which returns false for a grid it cannot use.
 */
#include "engine/physics/terrain_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

void TerrainCollider::setHeights(int samplesX, int samplesZ, std::vector<float> heights, float spacingX,
                                 float spacingZ) {
    samplesX_ = samplesX;
    samplesZ_ = samplesZ;
    heights_ = std::move(heights);
    spacingX_ = spacingX;
    spacingZ_ = spacingZ;
    shapeChanged();
}

bool TerrainCollider::buildShape(detail::BuiltShape& out, Vector3 scale) const {
    if (heights_.empty() && samplesX_ == 0 && samplesZ_ == 0) return false;  // no grid yet
    // Widened to size_t before multiplying, so large sample counts cannot overflow int.
    bool sized = samplesX_ >= 2 && samplesZ_ >= 2 &&
                 heights_.size() == static_cast<size_t>(samplesX_) * static_cast<size_t>(samplesZ_);
    bool finite = std::all_of(heights_.begin(), heights_.end(), [](float h) { return std::isfinite(h); });
    // Negative scales count as their size, but a negative spacing stays negative and is refused
    // below.
    Vector3 cell{spacingX_ * std::abs(scale.x), std::abs(scale.y), spacingZ_ * std::abs(scale.z)};
    if (!sized || !finite || !(cell.x > 0) || !(cell.y > 0) || !(cell.z > 0)) {
        Log::error(
            "terrain collider on '" + entity().name() +
            "': needs at least 2 x 2 finite heights (samplesX * samplesZ of them) and positive spacings");
        return false;
    }
    auto [low, high] = std::minmax_element(heights_.begin(), heights_.end());
    // Bullet keeps this pointer instead of copying, so the storage of heights_ must stay in place
    // while the shape is used.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(samplesX_, samplesZ_, heights_.data(), 1.0f,
                                                             *low, *high, 1, PHY_FLOAT, false);
    shape->setLocalScaling(detail::toBt(cell));
    // Long rays step through the grid instead of testing every cell under their box.
    shape->buildAccelerator();
    // Bullet centres the grid on its bounds; ours starts at the corner sample.
    out.offset = btVector3((samplesX_ - 1) * cell.x * 0.5f, (*low + *high) * 0.5f * cell.y,
                           (samplesZ_ - 1) * cell.z * 0.5f);
    // For example, 5 samples spaced 2 apart at scale 1 give an x offset of 4.
    out.shape = std::move(shape);
    return true;
}

}  // namespace engine
