#pragma once
// Bullet-facing internals of engine/physics. Only this folder's sources, its tests and its
// benchmark include this header.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform_listener.h"
#include "engine/physics/physics_world.h"

// Debian ships a float and a double Bullet; headers and library must agree or objects are laid
// out differently on each side of the call.
static_assert(sizeof(btScalar) == sizeof(float), "engine/physics is built for the single-precision Bullet");

namespace engine {

class Collider;
class Entity;
class RigidBody;
class Transform;

namespace detail {

inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// Broadphase proxies carry 1 << layer as their group; the mask carries these flags instead of a
/// layer mask, since our own pair filter reads the collision matrix.
constexpr int kTriggerFlag = 1;
/// Two static colliders never touch: the pair filter drops such pairs before Bullet keeps them.
constexpr int kStaticFlag = 2;
/// A query-only collider pairs with dynamic bodies alone (see Collider::setQueryOnly).
constexpr int kQueryOnlyFlag = 4;
constexpr int kDynamicFlag = 8;

/// Rays skip the back of triangles, so a ray from under the terrain or inside a mesh misses it.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_FilterBackfaces;

/// A collider's Bullet shape and whatever it refers to.
/// Members are declared so that the shape goes before what it refers to.
struct BuiltShape {
    std::unique_ptr<btStridingMeshInterface> mesh;
    /// The unscaled mesh under a scaled mesh shape.
    std::unique_ptr<btCollisionShape> inner;
    std::unique_ptr<btCollisionShape> shape;
    /// Where Bullet's shape origin sits in the collider's scaled local frame, besides the centre
    /// (a heightfield is centred on its bounds).
    btVector3 offset{0, 0, 0};
};

enum class BodyKind { Static, Kinematic, Dynamic };

/// The world's record of one collider; owned by the collider, kept while it is disabled so its
/// ignore list survives.
struct ColliderState {
    Collider* owner = nullptr;
    PhysicsWorldImpl* world = nullptr;
    uint64_t id = 0;
    BuiltShape built;
    std::unique_ptr<btRigidBody> body;
    btVector3 offset{0, 0, 0};
    /// Linear velocity as the step began: the speed of an impact the step resolves.
    btVector3 velocityBefore{0, 0, 0};
    Vector3 scale = Vector3::one();
    uint64_t version = 0;
    uint64_t addedAtStep = 0;
    int layer = 0;
    BodyKind kind = BodyKind::Static;
    RigidBody* rigid = nullptr;
    bool inWorld = false;
    bool moved = false;
    bool shapeDirty = true;
    /// Waiting in the world's list of changed colliders.
    bool changed = false;
    /// In the broadphase but not in the dynamics world's list (a static collider).
    bool broadphaseOnly = false;
    std::vector<ColliderState*> ignored;
    size_t allIndex = 0;
    size_t knownIndex = 0;
};

inline ColliderState* stateOf(const btCollisionObject* o) {
    return static_cast<ColliderState*>(o->getUserPointer());
}

/// What a query accepts, read from the broadphase proxy alone.
struct QueryFilter {
    LayerMask layers;
    bool hitTriggers;
    bool accepts(const btBroadphaseProxy& p) const {
        return (static_cast<LayerMask>(p.m_collisionFilterGroup) & layers) != 0 &&
               (hitTriggers || (p.m_collisionFilterMask & kTriggerFlag) == 0);
    }
};

/// One touching pair of colliders, lower id first.
struct ContactPair {
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    bool trigger = false;
    Vector3 point;
    Vector3 normal;  // from b toward a
    float relativeSpeed = 0;
    bool sameAs(const ContactPair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

/// What a step's report tells the two sides of a pair.
enum class ContactEventKind { Enter, Stay, Exit };

/// Contacts follow the layer collision matrix.
class LayerPairFilter : public btOverlapFilterCallback {
  public:
    explicit LayerPairFilter(const std::array<uint32_t, 32>& collides) : collides_(collides) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

  private:
    const std::array<uint32_t, 32>& collides_;
};

}  // namespace detail

/// The closest hit of a convex sweep, for the character mover.
struct SweepHit {
    bool hit = false;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

/// Everything behind PhysicsWorld. It listens to its colliders' transforms, so the once-a-frame
/// check looks only at colliders whose transform or layer changed, however many rest.
struct PhysicsWorldImpl final : TransformListener {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();
    PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;

    void transformChanged(Transform& transform) override;

    // membership
    void add(Collider& c);
    /// Takes the collider out; with notify, its open contacts end with exit events.
    void remove(detail::ColliderState& s, bool notify = true);
    /// Removes and drops every tie to this world (ignore lists, body binding).
    void forget(detail::ColliderState& s, bool notify = true);
    void rebuildShape(detail::ColliderState& s);
    void bindBody(RigidBody& rb);
    void unbindBody(RigidBody& rb);
    void refreshKind(detail::ColliderState& s);
    bool build(detail::ColliderState& s, Vector3 scale);
    detail::BodyKind kindOf(const detail::ColliderState& s) const;
    void applyKind(detail::ColliderState& s);
    void dropFromLists(detail::ColliderState& s);

    // Bullet membership without events: layer, flag and matrix changes re-enter the broadphase
    // so its pairs are filtered afresh.
    void insert(detail::ColliderState& s);
    /// Static and moving query-only colliders stay out of the dynamics world's list.
    static bool livesInBroadphaseOnly(const detail::ColliderState& s);
    void extract(detail::ColliderState& s);
    void reinsert(detail::ColliderState& s);

    // transforms
    void syncAll();
    void syncMoving();
    void sync(detail::ColliderState& s);
    void place(detail::ColliderState& s);
    void writeBack();
    void commitPose(detail::ColliderState& s, Vector3 position, Quaternion rotation);

    // events
    void step(float seconds);
    void report();
    void deliverExits(detail::ColliderState& s);

    /// Bullet's default pools hold 4,096 contact manifolds and collision algorithms (about
    /// 4 MB) where a scene has a few dozen touching pairs; past the pools Bullet allocates.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    SweepHit sweep(detail::ColliderState& self, const btConvexShape& shape, const btTransform& from,
                   const btTransform& to);
    /// The surface normal a ray from `from` to `to` meets, seen as the mover sees the world.
    std::optional<btVector3> surfaceNormal(detail::ColliderState& self, const btVector3& from,
                                           const btVector3& to);

    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::array<uint32_t, 32> collides;
    detail::LayerPairFilter pairFilter{collides};
    /// Every state that belongs to this world, in the world or not.
    std::vector<detail::ColliderState*> known;
    /// The states in the world; each knows its index here.
    std::vector<detail::ColliderState*> all;
    /// The states in the world whose transform or layer changed since the last check.
    std::vector<detail::ColliderState*> changed;
    /// The check's own copy of `changed`, kept to spare an allocation a frame.
    std::vector<detail::ColliderState*> syncing;
    /// The states in the world that are not static.
    std::vector<detail::ColliderState*> moving;
    /// The pairs touching after the last step, in pair order.
    std::vector<detail::ContactPair> pairs;
    /// The report's own buffers, kept from step to step so a step allocates nothing: the pairs
    /// touching now, and the events they make against `pairs`.
    std::vector<detail::ContactPair> touching;
    std::vector<std::pair<detail::ContactEventKind, detail::ContactPair>> events;
    uint64_t nextId = 1;
    uint64_t steps = 0;
};

/// The Bullet side of a world, for this folder and its benchmark.
PhysicsWorldImpl& physicsWorldImpl(PhysicsWorld& world);

}  // namespace engine
