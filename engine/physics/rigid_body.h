#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace engine {

namespace detail {
struct ColliderState;
}

/// Makes the collider on the same entity a body the world moves: gravity, bounce, friction,
/// forces. After each fixed step the body writes its pose to the transform; moving the transform
/// teleports it. One collider per body (the entity's first); terrain and mesh colliders cannot
/// be dynamic and stay kinematic. A kinematic body follows its transform and pushes others.
/// Bounce and friction are the body's own: colliders without a body do not weaken them.
/// Angles are in degrees. Game thread only.
class RigidBody : public Component {
  public:
    RigidBody() = default;
    /// Copies the settings and the velocities; the copy binds to its own collider.
    RigidBody(const RigidBody& other);

    void onEnable() override;
    void onDisable() override;
    /// Logs an error when the entity has no collider to carry the body.
    void onStart() override;

    /// Kilograms; values at or below zero are refused with an error logged.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    /// Restitution 0 (no bounce) .. 1 (no energy lost); clamped.
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    /// Friction coefficient, 0 or more.
    float friction() const { return friction_; }
    void setFriction(float f);
    /// Fraction of the linear / angular velocity lost per second, 0..1; clamped.
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);

    /// Metres per second, world space.
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    /// Degrees per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 degreesPerSecond);
    /// A force in newtons through the centre of mass, acting during the next fixed step.
    void addForce(Vector3 newtons);
    /// An impulse in newton-seconds through the centre of mass: changes the velocity at once.
    void addImpulse(Vector3 newtonSeconds);
    /// True when the body has come to rest and the world stopped simulating it.
    bool isSleeping() const;

  private:
    friend struct PhysicsWorldImpl;
    void bind();
    void unbind();
    /// Pushes the settings to the bound Bullet body.
    void apply();
    /// Velocities live in the Bullet body while bound and here while not.
    void restoreVelocity();
    void keepVelocity();

    float mass_ = 1;
    bool useGravity_ = true;
    bool kinematic_ = false;
    float bounciness_ = 0;
    float friction_ = 0.6f;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool active_ = false;
    detail::ColliderState* bound_ = nullptr;
};

}  // namespace engine
