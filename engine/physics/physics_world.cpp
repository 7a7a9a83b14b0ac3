/*
 * Runs colliders and bodies on a Bullet dynamics world, answers queries and turns contact
 * manifolds into enter, stay and exit hooks. Colliders come in through add, which builds the
 * shape, picks a kind and inserts the body; later changes of layer, kind or shape take the body
 * out and insert it again. Transform changes are queued by a listener and applied before a step;
 * queries refresh only the moving colliders. After a step, dynamic poses go back to the transforms
 * first and hooks run last. The lists of colliders must stay in line with the flags and indices in
 * each state.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_events.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using detail::BodyKind;
using detail::ColliderState;
using detail::ContactPair;
using detail::fromBt;
using detail::QueryFilter;
using detail::stateOf;
using detail::toBt;

namespace {

// A manifold point this close counts as touching: resting bodies hover about zero.
constexpr float kTouchDistance = 0.01f;

bool isFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isLayer(int layer) {
    return layer >= 0 && layer < 32;
}

/// Metres of a nearest-hit ray's first stretch, and how far each later stretch starts back.
constexpr float kFirstRayStretch = 32;
constexpr float kRayStretchOverlap = 0.01f;

struct Ray {
    btVector3 from;
    btVector3 to;
    float length = 0;
};

// Returns nothing for a ray without a usable direction or length; an infinite maxDistance passes
// and is cut to kMaxDistance. The direction need not be a unit vector: for (0, 0, 2) and d = 10
// the factor is 10 / 2 = 5, so the ray ends 10 metres along z.
std::optional<Ray> makeRay(Vector3 origin, Vector3 direction, float maxDistance) {
    float length = direction.magnitude();
    if (!isFinite(origin) || !std::isfinite(length) || length < 1e-12f || std::isnan(maxDistance) ||
        maxDistance <= 0) {
        return std::nullopt;
    }
    float d = std::min(maxDistance, PhysicsWorld::kMaxDistance);
    return Ray{toBt(origin), toBt(origin + direction * (d / length)), d};
}

// One collider met by a query, at its nearest fraction.
struct Found {
    const btCollisionObject* object = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// All-hits callbacks see a terrain once per triangle crossed: keep one entry per collider.
void keepNearest(std::vector<Found>& found, const Found& f) {
    for (Found& x : found) {
        if (x.object != f.object) continue;
        if (f.fraction < x.fraction) x = f;
        return;
    }
    found.push_back(f);
}

// Bullet gives some normals in the object's own space. Only the rotation is applied, since a
// position offset must not bend a direction.
btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorldSpace) {
    return inWorldSpace ? n : o->getWorldTransform().getBasis() * n;
}

// The nearest hit a filter accepts: queries filter by layer mask, the mover by what it collides with.
template <class Filter>
class NearestRay final : public btCollisionWorld::RayResultCallback {
  public:
    explicit NearestRay(Filter f) : filter_(f) { m_flags = detail::kRayFlags; }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter_.accepts(*p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        // Lowering the closest fraction makes Bullet drop whatever lies farther along, so the last
        // result stored is the nearest one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace);
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};

  private:
    Filter filter_;
};

class AllRay final : public btCollisionWorld::RayResultCallback {
  public:
    AllRay(QueryFilter f, std::vector<Found>& out) : filter_(f), out_(out) { m_flags = detail::kRayFlags; }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter_.accepts(*p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        keepNearest(out_, {r.m_collisionObject,
                           r.m_hitFraction,
                           worldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace),
                           {}});
        // The fraction is handed back untouched, still 1, so Bullet does not shorten the ray and
        // colliders behind the first hit are reported too.
        return m_closestHitFraction;
    }

  private:
    QueryFilter filter_;
    std::vector<Found>& out_;
};

// A sweep that starts touching or inside a collider does not hit it.
class NearestSweep final : public btCollisionWorld::ConvexResultCallback {
  public:
    explicit NearestSweep(QueryFilter f) : filter_(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter_.accepts(*p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        // Returning the best fraction so far lets the search go on as if this result had not come.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found = {r.m_hitCollisionObject, r.m_hitFraction,
                 worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorldSpace), r.m_hitPointLocal};
        return r.m_hitFraction;
    }
    Found found;

  private:
    QueryFilter filter_;
};

class AllSweep final : public btCollisionWorld::ConvexResultCallback {
  public:
    AllSweep(QueryFilter f, std::vector<Found>& out) : filter_(f), out_(out) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter_.accepts(*p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        if (r.m_hitFraction > 0) {
            keepNearest(out_, {r.m_hitCollisionObject, r.m_hitFraction,
                               worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorldSpace),
                               r.m_hitPointLocal});
        }
        return m_closestHitFraction;
    }

  private:
    QueryFilter filter_;
    std::vector<Found>& out_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCollector(QueryFilter f, const btCollisionObject* probe) : filter_(f), probe_(probe) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter_.accepts(*p); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The probe can be on either side of a reported contact, so the other side has to be
        // picked out.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe_ ? w1->getCollisionObject() : w0->getCollisionObject();
        // One collider can yield many contact points; it is listed once.
        if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
        return 0;
    }
    std::vector<const btCollisionObject*> found;

  private:
    QueryFilter filter_;
    const btCollisionObject* probe_;
};

// What blocks a character mover: solid colliders its layer collides with, never itself or
// colliders it was told to ignore.
struct MoverFilter {
    const btCollisionObject& self;
    uint32_t collidesWith;
    // The proxy's mask field holds the trigger and static flags that insert puts there, not a
    // layer mask; the group field holds one bit for the collider's layer. Both must be read that
    // way here.
    bool accepts(const btBroadphaseProxy& p) const {
        auto* other = static_cast<const btCollisionObject*>(p.m_clientObject);
        return other != &self && (p.m_collisionFilterMask & detail::kTriggerFlag) == 0 &&
               (static_cast<uint32_t>(p.m_collisionFilterGroup) & collidesWith) != 0 &&
               self.checkCollideWith(other);
    }
};

class MoverSweep final : public btCollisionWorld::ConvexResultCallback {
  public:
    explicit MoverSweep(MoverFilter f) : filter_(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter_.accepts(*p); }
    // Unlike the query sweeps, this one keeps hits at fraction 0, so a mover that already touches
    // something learns at once that it is blocked.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        hit = {true, r.m_hitFraction, worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorldSpace),
               r.m_hitPointLocal};
        return r.m_hitFraction;
    }
    SweepHit hit;

  private:
    MoverFilter filter_;
};

// Distance is the fraction of the whole path: 0.25 of 40 metres gives 10. A zero normal stays
// zero, because normalizing it would divide by zero.
RaycastHit makeHit(const Found& f, const btVector3& point, float length) {
    RaycastHit hit;
    hit.point = fromBt(point);
    btVector3 n = f.normal;
    hit.normal = n.length2() > 0 ? fromBt(n.normalized()) : Vector3::zero();
    hit.distance = f.fraction * length;
    hit.collider = stateOf(f.object)->owner;
    return hit;
}

// Ray results carry no contact point, so it is worked out from the fraction; sweeps bring their
// own.
RaycastHit rayHit(const Found& f, const Ray& ray) {
    return makeHit(f, ray.from.lerp(ray.to, f.fraction), ray.length);
}

template <class Make>
std::vector<RaycastHit> nearestFirst(std::vector<Found>& found, Make make) {
    // Ties are broken by id, which follows the order of joining, so equal distances do not leave
    // the order to the broadphase.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : stateOf(a.object)->id < stateOf(b.object)->id;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const Found& f : found) hits.push_back(make(f));
    return hits;
}

// Orders pairs by both ids and then by trigger flag. report merges two lists by this order, so
// both must be sorted with it. A pair that turns from solid to trigger compares as a different
// pair, and so gets a collision exit followed by a trigger enter.
bool pairOrder(const ContactPair& x, const ContactPair& y) {
    if (x.a->id != y.a->id) return x.a->id < y.a->id;
    if (x.b->id != y.b->id) return x.b->id < y.b->id;
    return x.trigger < y.trigger;
}

// Every component of an active entity hears its collider's events, as messages are heard.
template <class Hook>
void sendTo(ColliderState& to, Hook hook) {
    Entity& e = to.owner->entity();
    // Checked again for each side, since a hook on the first side may have deactivated or
    // destroyed the second.
    if (!e.activeInHierarchy() || e.destroyed()) return;
    for (PhysicsEvents* receiver : e.getComponents<PhysicsEvents>()) hook(*receiver);
}

enum class EventKind { Enter, Stay, Exit };

// Tells both sides of a pair, a first. A solid pair has no stay hook, so that combination falls
// through and sends nothing.
void send(EventKind kind, const ContactPair& p) {
    Collider& a = *p.a->owner;
    Collider& b = *p.b->owner;
    if (p.trigger) {
        using Hook = void (PhysicsEvents::*)(Collider&);
        // Indexed by EventKind, so the order must match its enumerators: Enter 0, Stay 1, Exit 2.
        static constexpr Hook kTriggerHooks[] = {
            &PhysicsEvents::onTriggerEnter, &PhysicsEvents::onTriggerStay, &PhysicsEvents::onTriggerExit};
        Hook hook = kTriggerHooks[static_cast<int>(kind)];
        sendTo(*p.a, [&](PhysicsEvents& r) { (r.*hook)(b); });
        sendTo(*p.b, [&](PhysicsEvents& r) { (r.*hook)(a); });
        return;
    }
    if (kind == EventKind::Exit) {
        sendTo(*p.a, [&](PhysicsEvents& r) { r.onCollisionExit(b); });
        sendTo(*p.b, [&](PhysicsEvents& r) { r.onCollisionExit(a); });
    } else if (kind == EventKind::Enter) {
        // The stored normal points toward a. Side b gets it reversed, so each receiver sees a
        // normal pointing at itself.
        Collision forA{&b, p.point, p.normal, p.relativeSpeed};
        Collision forB{&a, p.point, -p.normal, p.relativeSpeed};
        sendTo(*p.a, [&](PhysicsEvents& r) { r.onCollisionEnter(forA); });
        sendTo(*p.b, [&](PhysicsEvents& r) { r.onCollisionEnter(forB); });
    }
}

// The pair's deepest point, if any is close enough to count as touching.
const btManifoldPoint* touchPoint(const btPersistentManifold& m) {
    const btManifoldPoint* best = nullptr;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& cp = m.getContactPoint(i);
        // Overlap shows as a negative distance, so the smallest value is the deepest. Of 0.02,
        // 0.004 and -0.01 the first is too far off, the second is taken and the third replaces it.
        if (cp.getDistance() < kTouchDistance && (!best || cp.getDistance() < best->getDistance()))
            best = &cp;
    }
    return best;
}

}  // namespace

// --- pair filter ---------------------------------------------------------------------------

bool detail::LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Two static colliders cannot start to touch, so their pair is refused before it costs
    // anything.
    if ((p0->m_collisionFilterMask & p1->m_collisionFilterMask & kStaticFlag) != 0) return false;
    auto g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup);
    auto g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup);
    // A group has exactly one bit set, and counting its trailing zeros gives the layer back: 32 is
    // layer 5, so row 5 is read. One row is enough because ignoreLayerCollision writes the matrix
    // symmetrically.
    return (collides_[std::countr_zero(g0)] & g1) != 0;
}

// --- PhysicsWorldImpl: membership ----------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl() {
    // Bit b of row a says that layers a and b collide. With all bits set, each layer starts out
    // colliding with all layers, itself included.
    collides.fill(~uint32_t{0});
    // Colliders that never move keep their boxes; the world refreshes the rest itself.
    world.setForceUpdateAllAabbs(false);
    // The broadphase re-balances its tree of standing boxes by a share of their number each step
    // after any box comes to rest; one node a step keeps a step's cost apart from the scenery's.
    broadphase.m_fupdates = 0;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Colliders may outlive the world. The walk covers known, not just all, because a disabled
    // collider also holds a pointer back to this world that has to be cleared.
    for (ColliderState* s : known) {
        Transform& t = s->owner->transform();
        // Cleared only if it is still this world, so that another listener set in the meantime is
        // left alone.
        if (t.listener() == this) t.setListener(nullptr);
        if (s->inWorld) extract(*s);
        s->inWorld = false;
        s->world = nullptr;
    }
}

// Joins a collider, or rejoins one that remove took out; for a member it does nothing. State, id
// and body survive a remove, so a disabled collider comes back with the same id and, if neither
// scale nor shape changed, without a rebuild. The order matters: the kind depends on the built
// shape, and insert reads the kind and the pose.
void PhysicsWorldImpl::add(Collider& c) {
    if (!c.state_) {
        c.state_ = std::make_unique<ColliderState>();
        c.state_->owner = &c;
    }
    ColliderState& s = *c.state_;
    if (s.world != this) {
        s.world = this;
        s.id = nextId++;
        s.knownIndex = known.size();
        known.push_back(&s);
    }
    if (s.inWorld) return;
    Transform& t = c.transform();
    Vector3 scale = t.lossyScale();
    // If no shape can be built the collider stays known but outside, and a later shapeChanged
    // tries again.
    if ((s.shapeDirty || scale != s.scale) && !build(s, scale)) return;
    s.layer = c.entity().layer();
    s.version = t.version();
    // Lets sync tell placement from motion: a collider added when the count is 12 may be moved
    // without becoming kinematic until the count reaches 13.
    s.addedAtStep = steps;
    for (RigidBody* rb : c.entity().getComponents<RigidBody>()) {
        // A body drives one collider at a time. With several on an entity, the first to join takes
        // it and the others go without.
        if (rb->active_ && (!rb->bound_ || rb->bound_ == &s)) {
            rb->bound_ = &s;
            s.rigid = rb;
            break;
        }
    }
    s.kind = kindOf(s);
    applyKind(s);
    // Counterpart of keepVelocity in remove. It has to follow applyKind, which sets the body up as
    // dynamic.
    if (s.kind == BodyKind::Dynamic) s.rigid->restoreVelocity();
    place(s);
    insert(s);
    s.inWorld = true;
    s.allIndex = all.size();
    all.push_back(&s);
    t.setListener(this);
    if (s.kind != BodyKind::Static) moving.push_back(&s);
}

// Builds into a separate set first, so a failure leaves the old shape and body as they were. The
// body must be outside the world while its shape is swapped; callers extract it beforehand.
bool PhysicsWorldImpl::build(ColliderState& s, Vector3 scale) {
    detail::BuiltShape fresh;
    if (!s.owner->buildShape(fresh, scale)) return false;
    if (s.body) {
        s.body->setCollisionShape(fresh.shape.get());
    } else {
        s.body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, fresh.shape.get()));
        s.body->setUserPointer(&s);
    }
    // The body already points at the new shape when this assignment frees the old one, so it does
    // not hold a pointer to a freed shape.
    s.built = std::move(fresh);
    s.scale = scale;
    // The centre is scaled along with the shape: (0, 1, 0) at scale (2, 3, 2) becomes (0, 3, 0),
    // plus whatever offset the shape itself brings. Rotation is left to place.
    s.offset = toBt(Vector3::scale(s.owner->center(), scale)) + s.built.offset;
    s.shapeDirty = false;
    return true;
}

// Needs a built shape when a body is bound: concave shapes such as triangle meshes cannot be
// simulated as dynamic, so their body is forced to kinematic. Without a body, movers and colliders
// that have moved are kinematic and the rest are static.
BodyKind PhysicsWorldImpl::kindOf(const ColliderState& s) const {
    if (s.rigid) {
        return s.rigid->kinematic_ || s.built.shape->isConcave() ? BodyKind::Kinematic : BodyKind::Dynamic;
    }
    return s.moved || s.owner->isMover() ? BodyKind::Kinematic : BodyKind::Static;
}

// Puts the flags, mass and activation of the current kind on the body. It must run while the body
// is outside the world, because Bullet sorts a body into its lists by these flags when it is
// added.
void PhysicsWorldImpl::applyKind(ColliderState& s) {
    btRigidBody& b = *s.body;
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.owner->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.kind == BodyKind::Dynamic) {
        b.setCollisionFlags(flags);
        s.rigid->apply();
        return;
    }
    flags |= s.kind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                        : btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    // Zero mass means that no contact can push it, and clearing the velocities removes what is
    // left from a time as a dynamic body.
    b.setMassProps(0, btVector3(0, 0, 0));
    b.updateInertiaTensor();
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Contacts multiply both sides' values: a collider without a dynamic body leaves the body's own.
    b.setFriction(1);
    // The same holds here: a body's restitution of 0.5 times 1 stays 0.5.
    b.setRestitution(1);
    // A kinematic collider must not fall asleep, since script may move it at any step.
    b.forceActivationState(s.kind == BodyKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void PhysicsWorldImpl::insert(ColliderState& s) {
    btRigidBody& b = *s.body;
    // Bullet works out a kinematic body's velocity from the gap between this transform and the
    // current one. Closing the gap keeps a newly inserted collider from seeming to jump there and
    // hurling bodies away.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    int flags = (s.owner->isTrigger() ? detail::kTriggerFlag : 0) |
                (s.kind == BodyKind::Static ? detail::kStaticFlag : 0);
    // One bit per layer, so layer 5 gives 32. Layer 31 lands in the sign bit, which is why readers
    // cast the group back to unsigned before testing it.
    const int group = static_cast<int>(uint32_t{1} << s.layer);
    if (s.kind != BodyKind::Static) {
        world.addRigidBody(&b, group, flags);
        s.broadphaseOnly = false;
        return;
    }
    // A static collider lives in the broadphase alone, where queries and contacts find it: the
    // dynamics world's own list, which its step walks whole several times, holds only what moves.
    b.forceActivationState(ISLAND_SLEEPING);
    btVector3 low, high;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), low, high);
    b.setBroadphaseHandle(
        broadphase.createProxy(low, high, b.getCollisionShape()->getShapeType(), &b, group, flags, &dispatcher));
    s.broadphaseOnly = true;
}

void PhysicsWorldImpl::extract(ColliderState& s) {
    btRigidBody& b = *s.body;
    // Goes by how the body was inserted, not by its kind, because the kind or what decides it may
    // have changed since.
    if (!s.broadphaseOnly) {
        world.removeRigidBody(&b);
        return;
    }
    if (btBroadphaseProxy* proxy = b.getBroadphaseHandle()) {
        // Cached pairs and their manifolds refer to the proxy, so they are dropped while it still
        // exists.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        b.setBroadphaseHandle(nullptr);
    }
    s.broadphaseOnly = false;
}

// The broadphase stores the group and flags at insertion and filters a pair when it forms, so a
// new layer or ignore rule only takes hold by going out and in again. The reported pairs are left
// alone: a contact that is now filtered out gets its exit from the next report.
void PhysicsWorldImpl::reinsert(ColliderState& s) {
    if (!s.inWorld) return;
    extract(s);
    applyKind(s);
    insert(s);
}

// Works out the kind again after a change of body, trigger flag or motion, and keeps the moving
// list equal to the non-static members.
void PhysicsWorldImpl::refreshKind(ColliderState& s) {
    if (!s.inWorld) return;
    extract(s);
    BodyKind was = s.kind;
    s.kind = kindOf(s);
    // Must come before applyKind, which sets the velocities of a non-dynamic body to zero.
    if (was == BodyKind::Dynamic && s.kind != BodyKind::Dynamic && s.rigid) s.rigid->keepVelocity();
    applyKind(s);
    if (was != BodyKind::Dynamic && s.kind == BodyKind::Dynamic) s.rigid->restoreVelocity();
    place(s);
    insert(s);
    if (was == BodyKind::Static && s.kind != BodyKind::Static) moving.push_back(&s);
    if (was != BodyKind::Static && s.kind == BodyKind::Static) std::erase(moving, &s);
}

// Removal swaps the last entry into the gap: with five entries and index 1 leaving, entry 4 moves
// to slot 1 and its stored index becomes 1. This also works when the leaving entry is the last
// one.
void PhysicsWorldImpl::dropFromLists(ColliderState& s) {
    all[s.allIndex] = all.back();
    all[s.allIndex]->allIndex = s.allIndex;
    all.pop_back();
    // The queue holds bare pointers, so a collider that leaves must not stay in it.
    if (s.changed) {
        std::erase(changed, &s);
        s.changed = false;
    }
    if (s.kind != BodyKind::Static) std::erase(moving, &s);
    s.inWorld = false;
}

// Takes a collider out but keeps its state for a later add. Without notify its pairs vanish
// silently, as the destructor needs when no hook may see the collider any more.
void PhysicsWorldImpl::remove(ColliderState& s, bool notify) {
    if (!s.inWorld) return;
    if (s.kind == BodyKind::Dynamic) s.rigid->keepVelocity();
    extract(s);
    dropFromLists(s);
    // Exits go out last, once the collider is out of every list and marked as outside. A hook that
    // removes it again then finds nothing to do.
    if (notify) {
        deliverExits(s);
    } else {
        std::erase_if(pairs, [&](const ContactPair& p) { return p.a == &s || p.b == &s; });
    }
}

// Removes the collider and then cuts every link to its state, because the state may be freed right
// after. remove comes first, as it still needs the bound body to keep the velocity.
void PhysicsWorldImpl::forget(ColliderState& s, bool notify) {
    remove(s, notify);
    // Ignoring is stored on both sides as bare pointers, so each partner drops its own before this
    // body goes.
    for (ColliderState* other : s.ignored) {
        other->body->setIgnoreCollisionCheck(s.body.get(), false);
        std::erase(other->ignored, &s);
    }
    s.ignored.clear();
    if (s.rigid && s.rigid->bound_ == &s) s.rigid->bound_ = nullptr;
    s.rigid = nullptr;
    known[s.knownIndex] = known.back();
    known[s.knownIndex]->knownIndex = s.knownIndex;
    known.pop_back();
    s.world = nullptr;
}

// A collider outside the world is only marked, and add builds it later. After a successful rebuild
// the reported pairs remain, so a contact that still holds goes on without a new exit and enter.
void PhysicsWorldImpl::rebuildShape(ColliderState& s) {
    s.shapeDirty = true;
    if (!s.inWorld) return;
    extract(s);
    // On failure the mark stays set, since only a successful build clears it, and the collider
    // leaves with its exits sent.
    if (!build(s, s.owner->transform().lossyScale())) {
        dropFromLists(s);
        deliverExits(s);
        return;
    }
    s.kind = kindOf(s);
    applyKind(s);
    place(s);
    insert(s);
}

// Binds a body to the first collider of its entity that is in this world. If there is none,
// nothing happens here, and add picks the body up when a collider joins.
void PhysicsWorldImpl::bindBody(RigidBody& rb) {
    for (Collider* c : rb.entity().getComponents<Collider>()) {
        ColliderState* s = c->state_.get();
        if (!s || !s->inWorld || s->world != this) continue;
        rb.bound_ = s;
        s->rigid = &rb;
        refreshKind(*s);
        return;
    }
}

void PhysicsWorldImpl::unbindBody(RigidBody& rb) {
    ColliderState* s = rb.bound_;
    if (!s) return;
    // Done here because refreshKind will find no bound body by the time it runs and so cannot keep
    // the velocity itself.
    rb.keepVelocity();
    rb.bound_ = nullptr;
    s->rigid = nullptr;
    // It has been moving: it stays a kinematic collider.
    s->moved = true;
    refreshKind(*s);
}

// --- transforms ----------------------------------------------------------------------------

void PhysicsWorldImpl::transformChanged(Transform& t) {
    // Only queues; the work waits for syncAll, so a transform written ten times between syncs
    // costs one update. The changed flag prevents double entries.
    for (const auto& c : t.entity().components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        ColliderState* s = collider ? collider->state_.get() : nullptr;
        if (!s || s->world != this || !s->inWorld || s->changed) continue;
        s->changed = true;
        changed.push_back(s);
    }
}

void PhysicsWorldImpl::syncAll() {
    // Taken first: syncing may change transforms again (a rebuild), which queues them afresh.
    syncing.swap(changed);
    for (ColliderState* s : syncing) s->changed = false;
    // A failed rebuild or an event hook may take colliders out: each is re-checked.
    for (ColliderState* s : syncing) {
        if (s->inWorld) sync(*s);
    }
    // Clearing keeps the storage, which the next swap hands over for queueing.
    syncing.clear();
}

void PhysicsWorldImpl::syncMoving() {
    // Walks backwards because a sync may take colliders out. If the list shrinks from five to two
    // while index 4 is handled, indices 3 and 2 fail the inner check and are skipped.
    for (size_t i = moving.size(); i-- > 0;) {
        if (i < moving.size()) sync(*moving[i]);
    }
}

// Brings one member up to date with its entity. The layer is compared each time, since it is not
// covered by the transform's version.
void PhysicsWorldImpl::sync(ColliderState& s) {
    Entity& e = s.owner->entity();
    if (e.layer() != s.layer) {
        s.layer = e.layer();
        reinsert(s);
    }
    Transform& t = e.transform();
    uint64_t v = t.version();
    // Also skips poses the simulation wrote itself, because commitPose records the version it
    // produced.
    if (v == s.version) return;
    s.version = v;
    // Scale is baked into the shape, so a new one needs a rebuild; that places the body as well.
    if (t.lossyScale() != s.scale) {
        rebuildShape(s);
        return;
    }
    // Moves before the first step are placement, not motion.
    if (s.kind == BodyKind::Static && steps != s.addedAtStep) {
        s.moved = true;
        refreshKind(s);
        return;
    }
    place(s);
}

// Puts the body at the shape's centre, turning the offset with the entity: at (10, 0, 0), turned
// 180 degrees about y, an offset of (1, 0, 0) puts it at (9, 0, 0).
void PhysicsWorldImpl::place(ColliderState& s) {
    const Transform& t = s.owner->transform();
    btQuaternion q = toBt(t.rotation());
    btTransform x(q, toBt(t.position()) + quatRotate(q, s.offset));
    btRigidBody& b = *s.body;
    b.setWorldTransform(x);
    // A kinematic body keeps its old pose here, so that Bullet sees the motion: 0.1 metres before
    // a step of 0.02 seconds reads as 5 m/s, and bodies get pushed. Other kinds are moved without
    // such a trace.
    if (s.kind != BodyKind::Kinematic) b.setInterpolationWorldTransform(x);
    // A sleeping body would hang where it was put, even with nothing beneath it.
    if (s.kind == BodyKind::Dynamic) b.activate(true);
    // On the first add there is no proxy yet; insert works out the box then.
    if (b.getBroadphaseHandle()) world.updateSingleAabb(&b);
}

void PhysicsWorldImpl::writeBack() {
    for (ColliderState* s : moving) {
        if (s->kind != BodyKind::Dynamic || !s->body->isActive()) continue;
        const btTransform& x = s->body->getWorldTransform();
        btQuaternion q = x.getRotation();
        // The reverse of place: a body at (9, 0, 0), turned 180 degrees about y with offset (1, 0,
        // 0), gives back (10, 0, 0).
        commitPose(*s, fromBt(x.getOrigin() - quatRotate(q, s->offset)), fromBt(q));
    }
}

void PhysicsWorldImpl::commitPose(ColliderState& s, Vector3 position, Quaternion rotation) {
    Transform& t = s.owner->transform();
    t.setPositionAndRotation(position, rotation);
    // Recording the version right after the write marks the pose as known. Otherwise the next sync
    // would take it for a move by script and place and wake the body again.
    s.version = t.version();
}

// --- step and events -----------------------------------------------------------------------

void PhysicsWorldImpl::step(float seconds) {
    syncAll();
    // Saved before the solver changes them, as report needs the speed at impact and not the speed
    // after the bounce.
    for (ColliderState* s : moving) s->velocityBefore = s->body->getLinearVelocity();
    // With zero substeps Bullet advances once by exactly the given time instead of splitting it
    // into its own fixed steps.
    world.stepSimulation(seconds, 0);
    // Counted before the hooks run, so a collider added by a hook can still be placed freely until
    // the next step.
    ++steps;
    writeBack();
    report();
}

// Collects the pairs touching now, compares them with those of the last report and sends the
// difference. Hooks run only after all comparing is done, because they may change the world.
void PhysicsWorldImpl::report() {
    std::vector<ContactPair> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        ColliderState* s0 = stateOf(m.getBody0());
        ColliderState* s1 = stateOf(m.getBody1());
        if (!s0 || !s1) continue;
        bool trigger = s0->owner->isTrigger() || s1->owner->isTrigger();
        if (!trigger && s0->kind != BodyKind::Dynamic && s1->kind != BodyKind::Dynamic) continue;
        const btManifoldPoint* cp = touchPoint(m);
        if (!cp) continue;
        // Only speed along the normal counts: (3, -6, 0) against a resting collider with normal
        // (0, 1, 0) gives 6, and the sideways 3 drops out.
        btVector3 v = s0->velocityBefore - s1->velocityBefore;
        ContactPair p{s0,
                      s1,
                      trigger,
                      fromBt(cp->getPositionWorldOnB()),
                      fromBt(cp->m_normalWorldOnB),
                      std::abs(v.dot(cp->m_normalWorldOnB))};
        // The lower id always comes first, so that a pair matches itself across steps. Bullet's
        // normal points toward its first body, so swapping the sides means turning the normal as
        // well.
        if (s0->id > s1->id) {
            std::swap(p.a, p.b);
            p.normal = -p.normal;
        }
        now.push_back(p);
    }
    std::sort(now.begin(), now.end(), pairOrder);
    // A pair can have more than one manifold; after sorting these are neighbours and one entry
    // remains.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const ContactPair& x, const ContactPair& y) { return x.sameAs(y); }),
              now.end());

    std::vector<std::pair<EventKind, ContactPair>> events;
    size_t i = 0, j = 0;
    // Merges the two sorted lists. Old pairs 1-2 and 3-4 against new pairs 3-4 and 5-6 give exit
    // 1-2, stay 3-4, enter 5-6.
    while (i < pairs.size() || j < now.size()) {
        if (j == now.size() || (i < pairs.size() && pairOrder(pairs[i], now[j]))) {
            events.emplace_back(EventKind::Exit, pairs[i++]);
        } else if (i == pairs.size() || pairOrder(now[j], pairs[i])) {
            events.emplace_back(EventKind::Enter, now[j++]);
        } else {
            events.emplace_back(EventKind::Stay, now[j++]);
            ++i;
        }
    }
    // Replaced before any hook runs, so that a collider removed by a hook gets its exits from the
    // current list. The events are copies and are not disturbed by that.
    pairs = std::move(now);
    for (auto& [kind, p] : events) {
        // A hook may take a collider out; its exits went out then, and later news of it is stale.
        if (kind != EventKind::Exit && (!p.a->inWorld || !p.b->inWorld)) continue;
        if (kind == EventKind::Stay && !p.trigger) continue;
        send(kind, p);
    }
}

void PhysicsWorldImpl::deliverExits(ColliderState& s) {
    std::vector<ContactPair> gone;
    // Pairs leave the list before the first hook is called, so a hook that removes the other
    // collider cannot send the same exit twice.
    std::erase_if(pairs, [&](const ContactPair& p) {
        bool involved = p.a == &s || p.b == &s;
        if (involved) gone.push_back(p);
        return involved;
    });
    for (const ContactPair& p : gone) send(EventKind::Exit, p);
}

// Finds what blocks a mover's shape on the way, by the matrix row of the layer last synced. When
// nothing blocks, a default SweepHit comes back.
SweepHit PhysicsWorldImpl::sweep(ColliderState& self, const btConvexShape& shape, const btTransform& from,
                                 const btTransform& to) {
    MoverSweep cb({*self.body, collides[self.layer]});
    world.convexSweepTest(&shape, from, to, cb, 0);
    return cb.hit;
}

// A sweep's normal can lean when it meets an edge, while a ray gives the normal of the face it
// strikes. It uses the same filter as sweep, so both see the same colliders, and returns nothing
// when the ray meets none.
std::optional<btVector3> PhysicsWorldImpl::surfaceNormal(ColliderState& self, const btVector3& from,
                                                         const btVector3& to) {
    NearestRay<MoverFilter> cb({*self.body, collides[self.layer]});
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return cb.normal.normalized();
}

PhysicsWorldImpl& physicsWorldImpl(PhysicsWorld& world) {
    return *world.impl_;
}

// --- PhysicsWorld --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                LayerMask layers, bool hitTriggers) {
    std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
    if (!ray) return std::nullopt;
    // Covers only colliders that are already moving. A static one that was just moved is found at
    // its old place until syncAll runs.
    impl_->syncMoving();
    // In stretches growing fourfold, stopping at the first with a hit: Bullet's broadphase walks
    // every box a ray crosses however near its first hit lies, so a long ray through the woods
    // would pay for every tree along it. Each stretch starts a centimetre back, so a surface on
    // a seam is found by one of the two.
    const btVector3 step = (ray->to - ray->from) / ray->length;
    // A ray of 200 metres runs in three stretches: 0 to 32, 31.99 to 128 and 127.99 to 200.
    for (float start = 0, end = std::min(ray->length, kFirstRayStretch);;
         start = end, end = std::min(ray->length, end * 4)) {
        const float from = std::max(0.0f, start - kRayStretchOverlap);
        NearestRay<QueryFilter> cb({layers, hitTriggers});
        impl_->world.rayTest(ray->from + step * from, ray->from + step * end, cb);
        if (cb.hasHit()) {
            // Maps the fraction of a stretch back to the whole ray: halfway from 31.99 to 128 is
            // 79.995 metres, or about 0.4 of 200.
            const float fraction = (from + cb.m_closestHitFraction * (end - from)) / ray->length;
            return rayHit({cb.m_collisionObject, fraction, cb.normal, {}}, *ray);
        }
        if (end >= ray->length) return std::nullopt;
    }
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 LayerMask layers, bool hitTriggers) {
    std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
    if (!ray) return {};
    impl_->syncMoving();
    std::vector<Found> found;
    AllRay cb({layers, hitTriggers}, found);
    // Runs in one piece, since hits along the whole length are wanted and stopping early would
    // save nothing.
    impl_->world.rayTest(ray->from, ray->to, cb);
    return nearestFirst(found, [&](const Found& f) { return rayHit(f, *ray); });
}

std::optional<RaycastHit> PhysicsWorld::lineCast(Vector3 from, Vector3 to, LayerMask layers,
                                                 bool hitTriggers) {
    // Two equal points give a zero direction, which makeRay rejects, so the result is empty.
    return raycast(from, to - from, Vector3::distance(from, to), layers, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, LayerMask layers, bool hitTriggers) {
    std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
    // Written as a negation so that a NaN radius fails too.
    if (!ray || !(radius > 0) || !std::isfinite(radius)) return std::nullopt;
    impl_->syncMoving();
    btSphereShape sphere(radius);
    NearestSweep cb({layers, hitTriggers});
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ray->from),
                                 btTransform(btQuaternion::getIdentity(), ray->to), cb);
    if (!cb.found.object) return std::nullopt;
    // The distance is how far the centre travels, not how far away the contact lies: a sphere of
    // radius 1 heading straight for a wall 10 metres off reports 9.
    return makeHit(cb.found, cb.found.point, ray->length);
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                    float maxDistance, LayerMask layers, bool hitTriggers) {
    std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
    if (!ray || !(radius > 0) || !std::isfinite(radius)) return {};
    impl_->syncMoving();
    btSphereShape sphere(radius);
    std::vector<Found> found;
    AllSweep cb({layers, hitTriggers}, found);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ray->from),
                                 btTransform(btQuaternion::getIdentity(), ray->to), cb);
    return nearestFirst(found, [&](const Found& f) { return makeHit(f, f.point, ray->length); });
}

std::vector<Handle<Collider>> PhysicsWorld::overlapSphere(Vector3 center, float radius, LayerMask layers,
                                                          bool hitTriggers) {
    if (!isFinite(center) || !(radius > 0) || !std::isfinite(radius)) return {};
    impl_->syncMoving();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    // The probe is a local object that is not added to the world, so it leaves no pairs behind and
    // cannot be found itself.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb({layers, hitTriggers}, &probe);
    impl_->world.contactTest(&probe, cb);
    // Sorted by id, so the result follows the order of joining and not that of the broadphase.
    std::sort(cb.found.begin(), cb.found.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return stateOf(a)->id < stateOf(b)->id;
    });
    std::vector<Handle<Collider>> out;
    out.reserve(cb.found.size());
    for (const btCollisionObject* o : cb.found) out.emplace_back(stateOf(o)->owner);
    return out;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!isLayer(a) || !isLayer(b)) {
        Log::error("ignoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be in 0..31");
        return;
    }
    auto set = [&](int row, int column) {
        // For layers 2 and 5 this changes bit 5 of row 2 and bit 2 of row 5. Both are needed, as a
        // filter may read either row.
        uint32_t bit = uint32_t{1} << column;
        impl_->collides[row] = ignore ? impl_->collides[row] & ~bit : impl_->collides[row] | bit;
    };
    set(a, b);
    set(b, a);
    // Only pairs with a moving side are ever tested, so only those need filtering afresh.
    for (ColliderState* s : impl_->moving) {
        // reinsert does not touch the moving list, so looping over it here is sound.
        if (s->layer == a || s->layer == b) impl_->reinsert(*s);
    }
}

bool PhysicsWorld::isLayerCollisionIgnored(int a, int b) const {
    if (!isLayer(a) || !isLayer(b)) return false;
    return (impl_->collides[a] & (uint32_t{1} << b)) == 0;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    ColliderState* sa = a.state_.get();
    ColliderState* sb = b.state_.get();
    // Ignoring is stored on the bodies, which exist only once a shape has been built. A collider
    // that is disabled now but joined earlier still qualifies.
    if (!sa || !sb || !sa->body || !sb->body || sa->world != impl_.get() || sb->world != impl_.get() ||
        sa == sb) {
        Log::error("ignoreCollision: '" + a.entity().name() + "' and '" + b.entity().name() +
                   "' must be two colliders that have joined this world");
        return;
    }
    // Set on both bodies, because the check may be asked of either one. It lasts through disabling
    // and ends when forget runs.
    sa->body->setIgnoreCollisionCheck(sb->body.get(), ignore);
    sb->body->setIgnoreCollisionCheck(sa->body.get(), ignore);
    // Erasing first keeps a single entry when the same pair is ignored twice.
    std::erase(sa->ignored, sb);
    std::erase(sb->ignored, sa);
    if (ignore) {
        sa->ignored.push_back(sb);
        sb->ignored.push_back(sa);
    }
    // Drops pairs that already overlap, so the new rule also reaches colliders in contact now. A
    // collider outside the world is skipped.
    impl_->reinsert(*sa);
    impl_->reinsert(*sb);
}

void PhysicsWorld::setGravity(Vector3 g) {
    impl_->world.setGravity(toBt(g));
}
Vector3 PhysicsWorld::gravity() const {
    return fromBt(impl_->world.getGravity());
}
void PhysicsWorld::syncTransforms() {
    // Makes queries see static colliders moved since the last sync, without waiting for the next
    // frame or step.
    impl_->syncAll();
}
size_t PhysicsWorld::colliderCount() const {
    return impl_->all.size();
}

void PhysicsWorld::onInput(Runtime&) {
    // Keeps queries current in frames that run no fixed step.
    impl_->syncAll();
}
void PhysicsWorld::onFixedStep(Runtime&, float stepSeconds) {
    impl_->step(stepSeconds);
}

}  // namespace engine
