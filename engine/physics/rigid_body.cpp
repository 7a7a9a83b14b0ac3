/*
 * Holds a body's settings and velocities and passes them to a Bullet body while a collider state
 * is bound. Enabling and disabling ask the physics world to bind and unbind; bound_ is only read
 * here, never assigned. Setters store their value first and forward it only when the bound state
 * is in the world and dynamic, so a value set earlier is kept for apply() or restoreVelocity().
 * Those two and keepVelocity() use bound_ unchecked and need a bound state. Angular velocity is in
 * degrees here and in radians in Bullet.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

using detail::BodyKind;
using detail::fromBt;
using detail::toBt;

namespace {
constexpr float kDegreesPerRadian = 57.29577951f;

// Looks at the state's kind and not at kinematic_, because a terrain or mesh collider stays
// kinematic even when the setting is off.
bool isDynamic(const detail::ColliderState* s) {
    return s && s->inWorld && s->kind == BodyKind::Dynamic;
}
}  // namespace

// Velocities are read through the accessors, since the fields may be out of date while Bullet
// simulates the source. active_ and bound_ keep their defaults, so the copy does not share the
// source's Bullet body.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      bounciness_(other.bounciness_),
      friction_(other.friction_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

void RigidBody::onEnable() {
    active_ = true;
    bind();
}

void RigidBody::onDisable() {
    active_ = false;
    unbind();
}

void RigidBody::onStart() {
    if (!entity().getComponent<Collider>()) {
        Log::error("rigid body on '" + entity().name() + "' has no collider on its entity to carry it");
    }
}

void RigidBody::bind() {
    if (bound_) return;
    if (PhysicsWorld* world = runtime().getSystem<PhysicsWorld>()) world->impl_->bindBody(*this);
}

void RigidBody::unbind() {
    if (bound_ && bound_->world) bound_->world->unbindBody(*this);
}

void RigidBody::apply() {
    btRigidBody& b = *bound_->body;
    btVector3 inertia(0, 0, 0);
    // Inertia depends on both shape and mass, so the shape must already be built.
    bound_->built.shape->calculateLocalInertia(mass_, inertia);
    b.setMassProps(mass_, inertia);
    // Refreshes the world-space inertia from the new local one and the current rotation.
    b.updateInertiaTensor();
    // The flag stops Bullet from giving the body the world's gravity again when it is added to the
    // world.
    b.setFlags(useGravity_ ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                           : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after setMassProps() because Bullet stores gravity as a force: 2 kg at 9.81 m/s² is
    // kept as 19.62 N.
    b.setGravity(useGravity_ ? bound_->world->world.getGravity() : btVector3(0, 0, 0));
    b.setRestitution(bounciness_);
    b.setFriction(friction_);
    b.setDamping(drag_, angularDrag_);
    // Forced, because a plain state change is ignored while deactivation is disabled on the body.
    // activate() then also resets the sleep timer.
    b.forceActivationState(ACTIVE_TAG);
    b.activate(true);
}

void RigidBody::restoreVelocity() {
    bound_->body->setLinearVelocity(toBt(velocity_));
    bound_->body->setAngularVelocity(toBt(angularVelocity_ / kDegreesPerRadian));
}

void RigidBody::keepVelocity() {
    velocity_ = fromBt(bound_->body->getLinearVelocity());
    angularVelocity_ = fromBt(bound_->body->getAngularVelocity()) * kDegreesPerRadian;
}

// Settings changed while bound go to Bullet at once; a change of kind re-enters the world.
namespace {
template <class F>
void whenDynamic(detail::ColliderState* s, F&& f) {
    if (isDynamic(s)) f(*s->body);
}
}  // namespace

void RigidBody::setMass(float kilograms) {
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        Log::error("rigid body on '" + entity().name() + "': mass must be positive, not " +
                   std::to_string(kilograms));
        return;
    }
    mass_ = kilograms;
    // A new mass changes inertia and gravity force too, so everything is pushed again.
    if (isDynamic(bound_)) apply();
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    // apply() also wakes the body; one asleep in mid-air would otherwise hang there after gravity
    // is switched on.
    if (isDynamic(bound_)) apply();
}

void RigidBody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (bound_ && bound_->world) bound_->world->refreshKind(*bound_);
}

void RigidBody::setBounciness(float b) {
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    whenDynamic(bound_, [&](btRigidBody& body) { body.setRestitution(bounciness_); });
}

void RigidBody::setFriction(float f) {
    friction_ = std::max(0.0f, f);
    whenDynamic(bound_, [&](btRigidBody& body) { body.setFriction(friction_); });
}

void RigidBody::setAngularDrag(float d) {
    angularDrag_ = std::clamp(d, 0.0f, 1.0f);
    // Bullet sets both dampings in one call, so the linear one is passed again unchanged.
    whenDynamic(bound_, [&](btRigidBody& body) { body.setDamping(drag_, angularDrag_); });
}

Vector3 RigidBody::velocity() const {
    return isDynamic(bound_) ? fromBt(bound_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vector3 v) {
    velocity_ = v;
    whenDynamic(bound_, [&](btRigidBody& body) {
        body.setLinearVelocity(toBt(v));
        // A sleeping body is not moved by the step, so without this the new velocity would have no
        // effect.
        body.activate(true);
    });
}

Vector3 RigidBody::angularVelocity() const {
    return isDynamic(bound_) ? fromBt(bound_->body->getAngularVelocity()) * kDegreesPerRadian
                             : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vector3 degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    whenDynamic(bound_, [&](btRigidBody& body) {
        body.setAngularVelocity(toBt(degreesPerSecond / kDegreesPerRadian));
        body.activate(true);
    });
}

// Without a simulated body the force is dropped, unlike an impulse.
void RigidBody::addForce(Vector3 newtons) {
    whenDynamic(bound_, [&](btRigidBody& body) {
        body.applyCentralForce(toBt(newtons));
        body.activate(true);
    });
}

void RigidBody::addImpulse(Vector3 newtonSeconds) {
    if (isDynamic(bound_)) {
        bound_->body->applyCentralImpulse(toBt(newtonSeconds));
        bound_->body->activate(true);
        return;
    }
    // Not simulated yet (thrown the frame it was made): the impulse still counts.
    if (!kinematic_) velocity_ += newtonSeconds / mass_;
}

bool RigidBody::isSleeping() const {
    // A body that is unbound, disabled or kinematic reports false.
    return isDynamic(bound_) && !bound_->body->isActive();
}

}  // namespace engine
