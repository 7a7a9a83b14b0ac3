#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A sphere around the centre; the largest axis of the scale scales its radius.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    /// Radius in metres before scaling; negative counts as its size.
    void setRadius(float radius);

  private:
    bool buildShape(detail::BuiltShape& out, Vector3 scale) const override;
    float radius_ = 0.5f;
};

}  // namespace engine
