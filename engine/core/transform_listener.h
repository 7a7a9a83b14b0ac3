#pragma once

namespace engine {

class Transform;

/// Told when a transform it listens to may have changed where it stands: its own or a parent's
/// position, rotation or scale, or its entity's layer. One listener a transform (the physics
/// world, for the transforms of its colliders), so a change costs a call, and a system that
/// follows thousands of resting objects looks only at those that changed.
class TransformListener {
  public:
    /// Called inside the change, on the game thread; must not change transforms itself.
    virtual void transformChanged(Transform& transform) = 0;

  protected:
    ~TransformListener() = default;
};

}  // namespace engine
