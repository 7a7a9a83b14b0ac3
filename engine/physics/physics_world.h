#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
struct PhysicsWorldImpl;

/// Which layers a query tests: bit n stands for layer n.
using LayerMask = uint32_t;

/// The runtime's physics: every enabled collider, rigid body dynamics and contact events, and
/// the queries (rays, line and sphere casts, sphere overlaps). Add it to the Runtime before any
/// collider wakes. Each fixed step it follows moved transforms, simulates, writes the bodies'
/// poses back and sends trigger and collision events (see PhysicsEvents).
/// Queries test colliders on the layers of the mask; the layer collision matrix and
/// ignoreCollision change contacts only, never queries. A ray or cast that starts inside a
/// collider does not hit that collider. Colliders returned are handles: they read as none once
/// destroyed. Bullet stays behind this interface. Game thread only.
class PhysicsWorld : public System {
  public:
    /// Every layer but 2 (ignored by rays).
    static constexpr LayerMask kDefaultLayers = ~(LayerMask{1} << 2);
    static constexpr LayerMask kAllLayers = ~LayerMask{0};
    /// The length of a ray "without end", in metres.
    static constexpr float kMaxDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- queries ------------------------------------------------------------------------
    // A zero or non-finite direction, a distance at or below zero or a non-finite input
    // hits nothing. Distances are in metres; directions need not be unit length.

    /// The nearest hit of the ray, or none.
    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance = kMaxDistance,
                                      LayerMask layers = kDefaultLayers, bool hitTriggers = true);
    /// Every collider the ray meets, once each (its nearest hit), nearest first.
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance = kMaxDistance,
                                       LayerMask layers = kDefaultLayers, bool hitTriggers = true);
    /// The nearest hit on the segment from `from` to `to`, or none.
    std::optional<RaycastHit> lineCast(Vector3 from, Vector3 to, LayerMask layers = kDefaultLayers,
                                       bool hitTriggers = true);
    /// The first collider a sphere of `radius` meets when swept along the ray, or none.
    /// Sweeps test every terrain triangle in their swept box: keep them short.
    std::optional<RaycastHit> sphereCast(Vector3 origin, float radius, Vector3 direction,
                                         float maxDistance = kMaxDistance, LayerMask layers = kDefaultLayers,
                                         bool hitTriggers = true);
    /// Every collider the swept sphere meets, once each, nearest first.
    std::vector<RaycastHit> sphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                          float maxDistance = kMaxDistance, LayerMask layers = kDefaultLayers,
                                          bool hitTriggers = true);
    /// Every collider touching or inside the sphere, in the order they joined the world.
    std::vector<Handle<Collider>> overlapSphere(Vector3 center, float radius,
                                                LayerMask layers = kDefaultLayers, bool hitTriggers = true);

    // --- contacts -----------------------------------------------------------------------
    /// Colliders on layers a and b (0..31) stop (or resume) touching, triggering and blocking
    /// character movers. Out-of-range layers are refused with an error logged.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool isLayerCollisionIgnored(int a, int b) const;
    /// The two colliders stop (or resume) touching each other; both must be in the world.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    /// m/s², (0, -9.81, 0) until set; applies to every dynamic body.
    void setGravity(Vector3 g);
    Vector3 gravity() const;
    /// Brings every collider to its transform now (the world does so at the start of each
    /// frame and each fixed step): for queries right after moving colliders that rarely move.
    void syncTransforms();

    /// Number of colliders in the world.
    size_t colliderCount() const;

    // --- frame --------------------------------------------------------------------------
    void onInput(Runtime& runtime) override;
    void onFixedStep(Runtime& runtime, float stepSeconds) override;

  private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterMover;
    friend PhysicsWorldImpl& physicsWorldImpl(PhysicsWorld& world);
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
