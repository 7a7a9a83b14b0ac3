#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A capsule around the centre along one local axis: `height` is the full length, end caps
/// included (never less than twice the radius). The scale along the axis scales the height; the
/// larger of the other two scales the radius.
class CapsuleCollider : public Collider {
  public:
    enum class Axis { X, Y, Z };

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Axis direction() const { return direction_; }
    void setDirection(Axis axis);

  private:
    bool buildShape(detail::BuiltShape& out, Vector3 scale) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace engine
