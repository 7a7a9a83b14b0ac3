#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A box of `size` (full edge lengths, metres, before scaling) around the centre.
class BoxCollider : public Collider {
  public:
    Vector3 size() const { return size_; }
    /// Negative edges count as their length.
    void setSize(Vector3 size);

  private:
    bool buildShape(detail::BuiltShape& out, Vector3 scale) const override;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
