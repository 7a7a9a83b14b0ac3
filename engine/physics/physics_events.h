#pragma once
#include "engine/physics/collision.h"

namespace engine {

class Collider;

/// Mixin for components that want to hear about contacts: derive from it beside Behavior and
/// override the hooks you need. The physics world calls them during the fixed step, on every
/// component of an active entity (enabled or not, as messages are), for the collider of that
/// entity. Trigger hooks fire for a pair when one side is a trigger; collision hooks when both are
/// solid and at least one has a dynamic RigidBody. Enter and exit come once per contact; exit
/// also comes, at once, when one side is disabled, deactivated or destroyed, while both still
/// exist. The other collider is valid only during the call.
class PhysicsEvents {
  public:
    virtual ~PhysicsEvents() = default;
    /// The other collider began to overlap this entity's trigger, or this collider entered its trigger.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    /// Each fixed step while the overlap lasts, after the step it began.
    virtual void onTriggerStay(Collider& /*other*/) {}
    /// The overlap ended.
    virtual void onTriggerExit(Collider& /*other*/) {}
    /// Two solid colliders began to touch.
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    /// Two solid colliders stopped touching.
    virtual void onCollisionExit(Collider& /*other*/) {}
};

}  // namespace engine
