// PhysicsWorld's queries: rays, sphere casts and overlaps for callers, sweeps and surface
// normals for the character mover. Each filters by layer (or by what the mover collides with)
// and reports nearest first.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

using detail::ColliderState;
using detail::fromBt;
using detail::QueryFilter;
using detail::stateOf;
using detail::toBt;

namespace {

// Queries refuse non-finite input with this before any of it reaches Bullet.
bool isFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Metres of a nearest-hit ray's first stretch, and how far each later stretch starts back.
constexpr float kFirstRayStretch = 32;
constexpr float kRayStretchOverlap = 0.01f;

// The end points carry the direction, so only the length is kept beside them. It is the clamped
// length in metres, the one that turns Bullet's fractions back into distances.
struct Ray {
    btVector3 from;
    btVector3 to;
    float length = 0;
};

// The direction need not be a unit vector: its own length is divided out. Direction (0, 0, 2) with
// maxDistance 10 is scaled by 10 / 2 = 5, so the ray ends 10 m along z. A zero direction would
// divide by zero and is refused, as are NaN or infinite components, which show up in the
// magnitude.
std::optional<Ray> makeRay(Vector3 origin, Vector3 direction, float maxDistance) {
    float length = direction.magnitude();
    if (!isFinite(origin) || !std::isfinite(length) || length < 1e-12f || std::isnan(maxDistance) ||
        maxDistance <= 0) {
        return std::nullopt;
    }
    // An infinite maxDistance gets past the checks above and is cut to kMaxDistance here, so the
    // end point stays finite.
    float d = std::min(maxDistance, PhysicsWorld::kMaxDistance);
    return Ray{toBt(origin), toBt(origin + direction * (d / length)), d};
}

// One collider met by a query, at its nearest fraction.
struct Found {
    const btCollisionObject* object = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    // Filled by sweeps only. Rays leave it zero, since rayHit() works the point out from the
    // fraction.
    btVector3 point{0, 0, 0};
};

// All-hits callbacks see a terrain once per triangle crossed: keep one entry per collider.
void keepNearest(std::vector<Found>& found, const Found& f) {
    // Hits may arrive in any order, so a nearer one replaces the entry and a farther one is
    // dropped. A terrain reported at 0.6, 0.4 and 0.5 ends as one entry at 0.4. The search is
    // linear in the number of colliders found.
    for (Found& x : found) {
        if (x.object != f.object) continue;
        if (f.fraction < x.fraction) x = f;
        return;
    }
    found.push_back(f);
}

btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorldSpace) {
    // Bullet says for each hit which space its normal is in. A local one is only rotated by the
    // object's basis, because a direction must not pick up its position.
    return inWorldSpace ? n : o->getWorldTransform().getBasis() * n;
}

// The nearest hit a filter accepts: queries filter by layer mask, the mover by what it collides with.
template <class Filter>
class NearestRay final : public btCollisionWorld::RayResultCallback {
  public:
    explicit NearestRay(Filter f) : filter_(f) { m_flags = detail::kRayFlags; }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter_.accepts(*p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        // Lowering the limit makes Bullet skip whatever lies beyond this hit, so the last result
        // accepted is the nearest one.
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer, so a hit that did not store it would read as a miss.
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
        // The limit is handed back unchanged, still 1, so a near hit does not cut off those behind
        // it. Returning the hit's own fraction, as NearestRay does, would lose farther triangles.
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
        // The early return leaves the limit alone. Lowering it to 0 for a collider touched at the
        // start would hide every real hit farther along.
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
        // Starting contacts are dropped as in NearestSweep, while the limit stays at 1 so that all
        // later hits are still reported.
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
        // The probe can be on either side of the pair Bullet reports, so the collider is whichever
        // object is not the probe.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe_ ? w1->getCollisionObject() : w0->getCollisionObject();
        // One collider can yield several contact points, and it is listed once however many there
        // are.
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
    // The row of the collision matrix for the mover's layer, one bit per layer.
    uint32_t collidesWith;
    // A proxy's group is 1 << layer, so a collider on layer 3 has group 8 and blocks a mover whose
    // row is 9 (layers 0 and 3). The unsigned cast keeps layer 31 usable, whose bit is the sign
    // bit of an int. The ignore check is asked of the mover's body, so an ignore has to be
    // recorded on that side to count here.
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
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        // Unlike NearestSweep, a result at fraction 0 is accepted, so a mover that already touches
        // something can be told it is blocked at once.
        m_closestHitFraction = r.m_hitFraction;
        hit = {true, r.m_hitFraction, worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorldSpace),
               r.m_hitPointLocal};
        return r.m_hitFraction;
    }
    SweepHit hit;

  private:
    MoverFilter filter_;
};

// `length` must be the length the fraction was measured over: 0.25 of a 40 m cast gives 10 m. A
// zero normal is passed on as zero, since normalising it would divide by zero.
RaycastHit makeHit(const Found& f, const btVector3& point, float length) {
    RaycastHit hit;
    hit.point = fromBt(point);
    btVector3 n = f.normal;
    hit.normal = n.length2() > 0 ? fromBt(n.normalized()) : Vector3::zero();
    hit.distance = f.fraction * length;
    hit.collider = stateOf(f.object)->owner;
    return hit;
}

// Bullet's ray result has no hit point, so it is interpolated between the ray's ends.
RaycastHit rayHit(const Found& f, const Ray& ray) {
    return makeHit(f, ray.from.lerp(ray.to, f.fraction), ray.length);
}

template <class Make>
std::vector<RaycastHit> nearestFirst(std::vector<Found>& found, Make make) {
    // Equal fractions are ordered by collider id, so two colliders met at the same distance come
    // back in the same order whatever order Bullet visited them in.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : stateOf(a.object)->id < stateOf(b.object)->id;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const Found& f : found) hits.push_back(make(f));
    return hits;
}

}  // namespace

// Does not call syncMoving() as the public queries do, so it answers for the poses Bullet holds at
// the time of the call. When nothing blocks, the result has hit false and fraction 1.
SweepHit PhysicsWorldImpl::sweep(ColliderState& self, const btConvexShape& shape, const btTransform& from,
                                 const btTransform& to) {
    MoverSweep cb({*self.body, collides[self.layer]});
    world.convexSweepTest(&shape, from, to, cb, 0);
    return cb.hit;
}

std::optional<btVector3> PhysicsWorldImpl::surfaceNormal(ColliderState& self, const btVector3& from,
                                                         const btVector3& to) {
    NearestRay<MoverFilter> cb({*self.body, collides[self.layer]});
    world.rayTest(from, to, cb);
    // Must come before the normalising below: without a hit the normal is still zero. Back faces
    // are skipped, so a ray starting inside a mesh can end here too.
    if (!cb.hasHit()) return std::nullopt;
    return cb.normal.normalized();
}

// --- PhysicsWorld --------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                LayerMask layers, bool hitTriggers) {
    std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
    if (!ray) return std::nullopt;
    impl_->syncMoving();
    // In stretches growing fourfold, stopping at the first with a hit: Bullet's broadphase walks
    // every box a ray crosses however near its first hit lies, so a long ray through the woods
    // would pay for every tree along it. Each stretch starts a centimetre back, so a surface on
    // a seam is found by one of the two.
    const btVector3 step = (ray->to - ray->from) / ray->length;
    // A 200 m ray is tested as 0 to 32, 31.99 to 128 and 127.99 to 200 m. `start` takes the old
    // end before `end` grows.
    for (float start = 0, end = std::min(ray->length, kFirstRayStretch);;
         start = end, end = std::min(ray->length, end * 4)) {
        const float from = std::max(0.0f, start - kRayStretchOverlap);
        NearestRay<QueryFilter> cb({layers, hitTriggers});
        impl_->world.rayTest(ray->from + step * from, ray->from + step * end, cb);
        if (cb.hasHit()) {
            // Turns the fraction of this stretch into one of the whole ray, which rayHit()
            // expects. Halfway through the stretch from 31.99 to 128 m is 79.995 m, or 0.399975 of
            // a 200 m ray.
            const float fraction = (from + cb.m_closestHitFraction * (end - from)) / ray->length;
            return rayHit({cb.m_collisionObject, fraction, cb.normal, {}}, *ray);
        }
        // The end is clamped to exactly the ray's length, so this comparison is sure to end the
        // loop.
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
    // One test over the full length: every hit is wanted, so stopping early in stretches would
    // gain nothing.
    impl_->world.rayTest(ray->from, ray->to, cb);
    return nearestFirst(found, [&](const Found& f) { return rayHit(f, *ray); });
}

std::optional<RaycastHit> PhysicsWorld::lineCast(Vector3 from, Vector3 to, LayerMask layers,
                                                 bool hitTriggers) {
    // Equal end points give a zero direction, which makeRay() refuses, so the result is no hit. A
    // line longer than kMaxDistance is tested only that far.
    return raycast(from, to - from, Vector3::distance(from, to), layers, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, LayerMask layers, bool hitTriggers) {
    std::optional<Ray> ray = makeRay(origin, direction, maxDistance);
    // Written as !(radius > 0) so that NaN is refused along with zero and negative radii.
    if (!ray || !(radius > 0) || !std::isfinite(radius)) return std::nullopt;
    impl_->syncMoving();
    btSphereShape sphere(radius);
    NearestSweep cb({layers, hitTriggers});
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ray->from),
                                 btTransform(btQuaternion::getIdentity(), ray->to), cb);
    if (!cb.found.object) return std::nullopt;
    // Point and distance measure different things here. A sphere of radius 0.5 sent straight at a
    // wall 10 m away reports a distance of about 9.5 and a point about 10 m out.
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
    // A temporary object that is never added to the world. It has no ColliderState behind it, so
    // the collector must keep it out of `found`, whose entries are all read through stateOf().
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb({layers, hitTriggers}, &probe);
    impl_->world.contactTest(&probe, cb);
    // An overlap has no nearest hit to sort by, so id order keeps the result repeatable.
    std::sort(cb.found.begin(), cb.found.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return stateOf(a)->id < stateOf(b)->id;
    });
    std::vector<Handle<Collider>> out;
    out.reserve(cb.found.size());
    for (const btCollisionObject* o : cb.found) out.emplace_back(stateOf(o)->owner);
    return out;
}

}  // namespace engine
