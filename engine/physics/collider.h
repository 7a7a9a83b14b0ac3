#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace engine {

namespace detail {
struct BuiltShape;
struct ColliderState;
}  // namespace detail

/// Base of every collider: a shape at `center` (in the entity's local space, scaled with it), on
/// the layer of its entity, solid or a trigger. While enabled on an active entity it is in the
/// runtime's PhysicsWorld (which must have been added before the collider wakes); disabling,
/// deactivating or destroying takes it out of every query and contact at once.
/// It follows its transform, scale included: the world checks each collider once per frame and
/// per fixed step, and the colliders that have moved before (bodies, movers) before every query.
/// A collider without a dynamic body that moves after its first fixed step becomes kinematic: it
/// pushes bodies and fires events from then on. Change shapes through the setters; they rebuild
/// at once. Game thread only.
class Collider : public Component {
  public:
    Collider();
    /// Copies the settings; the copy joins the world on its own when it wakes.
    Collider(const Collider& other);
    ~Collider() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// Shape centre in the entity's local space, in metres before scaling.
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    /// A trigger has no contact response: others pass through it and it reports enter / stay / exit.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    /// A query-only collider is found by every query and blocks character movers as before, but
    /// touches nothing that is not a dynamic body: no contact pair with a static, kinematic or
    /// trigger collider is ever made for it, and moved it stays out of Bullet's step, so a rig
    /// of hit boxes moved each frame costs the step nothing. Dynamic bodies still bounce off it
    /// and report it, as off a collider at rest (its motion does not push them). Off until set.
    bool isQueryOnly() const { return queryOnly_; }
    void setQueryOnly(bool on);
    /// True while the collider takes part in queries and contacts.
    bool isInWorld() const;

  protected:
    /// Called by derived setters: the shape must be built again.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class CharacterMover;
    friend struct PhysicsWorldImpl;
    /// Finds the runtime's world and joins it.
    void join();
    /// Makes the Bullet shape for the given world scale; false when the collider has no data
    /// yet, or (with an error logged) when its data cannot make one.
    virtual bool buildShape(detail::BuiltShape& out, Vector3 scale) const = 0;
    /// Movers are moved by script every frame: kinematic from the start.
    virtual bool isMover() const { return false; }

    Vector3 center_;
    bool isTrigger_ = false;
    bool queryOnly_ = false;
    bool enabledInWorld_ = false;  // between onEnable and onDisable
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
