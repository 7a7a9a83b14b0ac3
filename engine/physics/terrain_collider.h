#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// A heightfield: samplesX x samplesZ heights in metres, row by row (index z * samplesX + x),
/// sample (x, z) at local (x * spacingX, height, z * spacingZ) from the entity's origin, so the
/// grid spreads over +X and +Z from its corner (plus the centre). Rays hit it from above only.
/// The collider keeps the heights: the physics shape reads them in place.
class TerrainCollider : public Collider {
  public:
    /// Replaces the grid and rebuilds. At least 2 x 2 finite samples and positive spacings, or
    /// an error is logged and the collider stays out of the world.
    void setHeights(int samplesX, int samplesZ, std::vector<float> heights, float spacingX = 1,
                    float spacingZ = 1);
    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    const std::vector<float>& heights() const { return heights_; }

  private:
    bool buildShape(detail::BuiltShape& out, Vector3 scale) const override;
    std::vector<float> heights_;
    int samplesX_ = 0;
    int samplesZ_ = 0;
    float spacingX_ = 1;
    float spacingZ_ = 1;
};

}  // namespace engine
