// PhysicsWorld's bookkeeping: which colliders are in Bullet's world and as what kind of body,
// their transforms synced in (only what changed) and poses written back, the fixed step, and the
// layer matrix and ignore lists. Queries and contacts have files of their own beside this one.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using detail::BodyKind;
using detail::ColliderState;
using detail::ContactPair;
using detail::fromBt;
using detail::stateOf;
using detail::toBt;

namespace {

// Layers index the 32 rows of `collides` and are shift counts on a uint32_t, so a value outside
// 0..31 would read past the table or make the shift undefined.
bool isLayer(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

// --- PhysicsWorldImpl: membership ----------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl() {
    // All bits set means every layer touches every other until ignoreLayerCollision clears bits.
    collides.fill(~uint32_t{0});
    // Colliders that never move keep their boxes; the world refreshes the rest itself.
    world.setForceUpdateAllAabbs(false);
    // The broadphase re-balances its tree of standing boxes by a share of their number each step
    // after any box comes to rest; one node a step keeps a step's cost apart from the scenery's.
    broadphase.m_fupdates = 0;
    // The callback replaces Bullet's own group-and-mask test. That is needed because insert stores
    // role flags, not a layer mask, in each proxy's mask field.
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(btVector3(0, -9.81f, 0));
}

// Colliders keep their state after the world is gone, so each body is taken out while the Bullet
// world still exists, and its back pointer is cleared. The listener is reset only if it is still
// this world.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (ColliderState* s : known) {
        Transform& t = s->owner->transform();
        if (t.listener() == this) t.setListener(nullptr);
        if (s->inWorld) extract(*s);
        s->inWorld = false;
        s->world = nullptr;
    }
}

void PhysicsWorldImpl::add(Collider& c) {
    if (!c.state_) {
        c.state_ = std::make_unique<ColliderState>();
        c.state_->owner = &c;
    }
    ColliderState& s = *c.state_;
    // The id is given on the first join and survives disabling, since remove leaves `world` set.
    // Only forget clears it, after which a new join gets a new id and goes to the back of the
    // order.
    if (s.world != this) {
        s.world = this;
        s.id = nextId++;
        s.knownIndex = known.size();
        known.push_back(&s);
    }
    if (s.inWorld) return;
    Transform& t = c.transform();
    Vector3 scale = t.lossyScale();
    // The shape is built only when it is dirty or the scale differs from the one it was built for.
    // If that fails, the collider stays in `known` but out of the world, and a later add tries
    // again.
    if ((s.shapeDirty || scale != s.scale) && !build(s, scale)) return;
    s.layer = c.entity().layer();
    s.version = t.version();
    s.addedAtStep = steps;
    // A RigidBody drives one collider. With two colliders and one body on an entity, the first to
    // join binds it and the second finds `bound_` taken, so it becomes static or, for a mover,
    // kinematic.
    for (RigidBody* rb : c.entity().getComponents<RigidBody>()) {
        if (rb->active_ && (!rb->bound_ || rb->bound_ == &s)) {
            rb->bound_ = &s;
            s.rigid = rb;
            break;
        }
    }
    // The order matters: kindOf reads the bound body and the built shape, applyKind reads the
    // kind, and insert takes the broadphase box from the pose that place has set.
    s.kind = kindOf(s);
    applyKind(s);
    if (s.kind == BodyKind::Dynamic) s.rigid->restoreVelocity();
    place(s);
    insert(s);
    s.inWorld = true;
    s.allIndex = all.size();
    all.push_back(&s);
    t.setListener(this);
    if (s.kind != BodyKind::Static) moving.push_back(&s);
}

// Builds into a local first, so a failure leaves the old shape, scale and offset untouched and the
// dirty flag as it was. On success the body is pointed at the new shape before the assignment to
// `built` releases the old one.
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
    s.built = std::move(fresh);
    s.scale = scale;
    // The offset is scaled but not rotated; place and writeBack rotate it. A centre of (1, 0, 0)
    // at scale 2 gives (2, 0, 0) plus the shape's own offset.
    s.offset = toBt(Vector3::scale(s.owner->center(), scale)) + s.built.offset;
    s.shapeDirty = false;
    return true;
}

// With a bound body the result is kinematic if the body asks for it or the shape is concave,
// otherwise dynamic. Without one, a collider that has ever moved, or is a mover, is kinematic, and
// the rest are static.
BodyKind PhysicsWorldImpl::kindOf(const ColliderState& s) const {
    if (s.rigid) {
        return s.rigid->kinematic_ || s.built.shape->isConcave() ? BodyKind::Kinematic : BodyKind::Dynamic;
    }
    return s.moved || s.owner->isMover() ? BodyKind::Kinematic : BodyKind::Static;
}

// Call it only while the body is out of Bullet's world, as the callers do. A dynamic body gets its
// settings from its RigidBody; the other kinds are reset here, which wipes their velocities.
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
    b.setMassProps(0, btVector3(0, 0, 0));
    b.updateInertiaTensor();
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Contacts multiply both sides' values: a collider without a dynamic body leaves the body's own.
    b.setFriction(1);
    b.setRestitution(1);
    // Forced because setActivationState does not take an object out of DISABLE_DEACTIVATION. A
    // kinematic body must stay awake, since Bullet derives no velocity for a sleeping one.
    b.forceActivationState(s.kind == BodyKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

bool PhysicsWorldImpl::livesInBroadphaseOnly(const ColliderState& s) {
    return s.kind == BodyKind::Static || (s.kind == BodyKind::Kinematic && s.owner->isQueryOnly());
}

void PhysicsWorldImpl::insert(ColliderState& s) {
    btRigidBody& b = *s.body;
    // Bullet works out a kinematic body's velocity from the gap between this transform and the
    // current one. Making them equal keeps the jump to the insertion pose from counting as motion.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    int flags = (s.owner->isTrigger() ? detail::kTriggerFlag : 0) |
                (s.kind == BodyKind::Static ? detail::kStaticFlag : 0) |
                (s.owner->isQueryOnly() ? detail::kQueryOnlyFlag : 0) |
                (s.kind == BodyKind::Dynamic ? detail::kDynamicFlag : 0);
    // The group is the single bit of the layer, such as 32 for layer 5; the pair filter turns it
    // back into an index.
    const int group = static_cast<int>(uint32_t{1} << s.layer);
    if (!livesInBroadphaseOnly(s)) {
        world.addRigidBody(&b, group, flags);
        s.broadphaseOnly = false;
        return;
    }
    // A static collider lives in the broadphase alone, where queries and contacts find it: the
    // dynamics world's own list, which its step walks whole several times, holds only what moves
    // and touches. A moving query-only collider lives there too: the step would only refresh its
    // box and its velocity, which nothing but a dynamic body's bounce off it reads.
    b.forceActivationState(ISLAND_SLEEPING);
    btVector3 low, high;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), low, high);
    b.setBroadphaseHandle(
        broadphase.createProxy(low, high, b.getCollisionShape()->getShapeType(), &b, group, flags, &dispatcher));
    s.broadphaseOnly = true;
}

void PhysicsWorldImpl::extract(ColliderState& s) {
    btRigidBody& b = *s.body;
    // Goes by how the collider was inserted, not by its present kind or query-only setting, which
    // may have changed since.
    if (!s.broadphaseOnly) {
        world.removeRigidBody(&b);
        return;
    }
    if (btBroadphaseProxy* proxy = b.getBroadphaseHandle()) {
        // Cached pairs hold contact data for this proxy, so they are cleaned while it still
        // exists. The handle is then cleared because place updates the box of any body that has
        // one.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
        b.setBroadphaseHandle(nullptr);
    }
    s.broadphaseOnly = false;
}

// The pair filter is asked when a pair is formed, so a changed layer, flag or matrix takes effect
// only once the old pairs are dropped and found anew. Kind and pose are kept; use refreshKind when
// the kind may change.
void PhysicsWorldImpl::reinsert(ColliderState& s) {
    if (!s.inWorld) return;
    extract(s);
    applyKind(s);
    insert(s);
}

void PhysicsWorldImpl::refreshKind(ColliderState& s) {
    if (!s.inWorld) return;
    extract(s);
    BodyKind was = s.kind;
    s.kind = kindOf(s);
    // Velocity is saved before applyKind zeroes it, and restored only after applyKind has made the
    // body dynamic again.
    if (was == BodyKind::Dynamic && s.kind != BodyKind::Dynamic && s.rigid) s.rigid->keepVelocity();
    applyKind(s);
    if (was != BodyKind::Dynamic && s.kind == BodyKind::Dynamic) s.rigid->restoreVelocity();
    place(s);
    insert(s);
    if (was == BodyKind::Static && s.kind != BodyKind::Static) moving.push_back(&s);
    if (was != BodyKind::Static && s.kind == BodyKind::Static) std::erase(moving, &s);
}

void PhysicsWorldImpl::dropFromLists(ColliderState& s) {
    // The last entry fills the gap, so removal needs no search: taking A from [A, B, C] leaves [C,
    // B] with C's index set to 0. It also holds when the entry is itself the last.
    all[s.allIndex] = all.back();
    all[s.allIndex]->allIndex = s.allIndex;
    all.pop_back();
    if (s.changed) {
        std::erase(changed, &s);
        s.changed = false;
    }
    // Relies on `kind` still being the one under which the collider was listed, so callers must
    // not recompute it first.
    if (s.kind != BodyKind::Static) std::erase(moving, &s);
    s.inWorld = false;
}

void PhysicsWorldImpl::remove(ColliderState& s, bool notify) {
    if (!s.inWorld) return;
    if (s.kind == BodyKind::Dynamic) s.rigid->keepVelocity();
    extract(s);
    // Must come before the exits: `inWorld` is then false while hooks run, so a hook that removes
    // the same collider again returns at once.
    dropFromLists(s);
    if (notify) {
        deliverExits(s);
    } else {
        std::erase_if(pairs, [&](const ContactPair& p) { return p.a == &s || p.b == &s; });
    }
}

void PhysicsWorldImpl::forget(ColliderState& s, bool notify) {
    remove(s, notify);
    // Ignore lists are kept on both sides, so each partner must drop its pointer to this state and
    // its body before they go away.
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

void PhysicsWorldImpl::rebuildShape(ColliderState& s) {
    s.shapeDirty = true;
    if (!s.inWorld) return;
    // Taken out first because the box and the cached contacts belong to the old shape.
    extract(s);
    if (!build(s, s.owner->transform().lossyScale())) {
        dropFromLists(s);
        deliverExits(s);
        return;
    }
    // The new shape may be concave, which turns a dynamic body kinematic; its offset may differ
    // too, hence the fresh place.
    s.kind = kindOf(s);
    applyKind(s);
    place(s);
    insert(s);
}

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
    // Done here because `rigid` is cleared before refreshKind, which therefore cannot save the
    // velocity itself.
    rb.keepVelocity();
    rb.bound_ = nullptr;
    s->rigid = nullptr;
    // It has been moving: it stays a kinematic collider.
    s->moved = true;
    refreshKind(*s);
}

// --- transforms ----------------------------------------------------------------------------

void PhysicsWorldImpl::transformChanged(Transform& t) {
    // Only queues; the work waits for the next sync. The `changed` flag keeps a collider that
    // moves several times from being queued twice.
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
    syncing.clear();
}

void PhysicsWorldImpl::syncMoving() {
    // Walks backwards because sync may erase the current entry, and exit hooks may take out more,
    // so the index is checked again before each use.
    for (size_t i = moving.size(); i-- > 0;) {
        if (i < moving.size()) sync(*moving[i]);
    }
}

void PhysicsWorldImpl::sync(ColliderState& s) {
    Entity& e = s.owner->entity();
    if (e.layer() != s.layer) {
        s.layer = e.layer();
        reinsert(s);
    }
    Transform& t = e.transform();
    uint64_t v = t.version();
    // Layer changes are handled above this exit because they need not change the transform's
    // version.
    if (v == s.version) return;
    s.version = v;
    // A new scale needs a new shape, and rebuildShape also places the collider, so nothing is left
    // to do after it.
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

void PhysicsWorldImpl::place(ColliderState& s) {
    const Transform& t = s.owner->transform();
    btQuaternion q = toBt(t.rotation());
    // The body's origin is the entity's position plus the rotated offset. At x = 5 with offset (2,
    // 0, 0) and a half turn about y, the body sits at x = 3; writeBack subtracts the same -2 and
    // gets 5 again.
    btTransform x(q, toBt(t.position()) + quatRotate(q, s.offset));
    btRigidBody& b = *s.body;
    b.setWorldTransform(x);
    // A kinematic body keeps its previous interpolation pose, from which Bullet derives the
    // velocity that pushes other bodies.
    if (s.kind != BodyKind::Kinematic) b.setInterpolationWorldTransform(x);
    if (s.kind == BodyKind::Dynamic) b.activate(true);
    if (b.getBroadphaseHandle()) world.updateSingleAabb(&b);
}

void PhysicsWorldImpl::writeBack() {
    for (ColliderState* s : moving) {
        if (s->kind != BodyKind::Dynamic || !s->body->isActive()) continue;
        const btTransform& x = s->body->getWorldTransform();
        btQuaternion q = x.getRotation();
        commitPose(*s, fromBt(x.getOrigin() - quatRotate(q, s->offset)), fromBt(q));
    }
}

void PhysicsWorldImpl::commitPose(ColliderState& s, Vector3 position, Quaternion rotation) {
    Transform& t = s.owner->transform();
    t.setPositionAndRotation(position, rotation);
    // Recording the version after the write makes the next sync see no change. Otherwise it would
    // place the body again, and place wakes it, so it could never come to rest.
    s.version = t.version();
}

// --- step: the report of its contacts is in physics_world_contacts.cpp -------------------

void PhysicsWorldImpl::step(float seconds) {
    syncAll();
    for (ColliderState* s : moving) s->velocityBefore = s->body->getLinearVelocity();
    // Zero substeps makes Bullet advance once by exactly `seconds` instead of saving up time for
    // its own fixed step.
    world.stepSimulation(seconds, 0);
    // Counted after the simulation: a collider added at count 7 may be moved freely until the step
    // that makes it 8, and a later move turns it kinematic.
    ++steps;
    // Poses are written before the report so that event hooks read transforms from after the step.
    writeBack();
    report();
}

PhysicsWorldImpl& physicsWorldImpl(PhysicsWorld& world) {
    return *world.impl_;
}

// --- PhysicsWorld --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}
// Defined here, where PhysicsWorldImpl is complete, as the unique_ptr needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!isLayer(a) || !isLayer(b)) {
        Log::error("ignoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be in 0..31");
        return;
    }
    auto set = [&](int row, int column) {
        // Both rows are written so the filter can read either. Ignoring 3 and 5 clears bit 5 in
        // row 3 and bit 3 in row 5.
        uint32_t bit = uint32_t{1} << column;
        impl_->collides[row] = ignore ? impl_->collides[row] & ~bit : impl_->collides[row] | bit;
    };
    set(a, b);
    set(b, a);
    // Only pairs with a moving side are ever tested, so only those need filtering afresh.
    for (ColliderState* s : impl_->moving) {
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
    if (!sa || !sb || !sa->body || !sb->body || sa->world != impl_.get() || sb->world != impl_.get() ||
        sa == sb) {
        Log::error("ignoreCollision: '" + a.entity().name() + "' and '" + b.entity().name() +
                   "' must be two colliders that have joined this world");
        return;
    }
    sa->body->setIgnoreCollisionCheck(sb->body.get(), ignore);
    sb->body->setIgnoreCollisionCheck(sa->body.get(), ignore);
    // Erasing before adding keeps a repeated call from listing the partner twice.
    std::erase(sa->ignored, sb);
    std::erase(sb->ignored, sa);
    if (ignore) {
        sa->ignored.push_back(sb);
        sb->ignored.push_back(sa);
    }
    // Going out and in again drops the contact points the two already share, so the change shows
    // in the next step.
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
    impl_->syncAll();
}
size_t PhysicsWorld::colliderCount() const {
    // Counts `all`, not `known`: a disabled collider, or one whose shape could not be built, is
    // known but not counted.
    return impl_->all.size();
}

void PhysicsWorld::onInput(Runtime&) {
    impl_->syncAll();
}
void PhysicsWorld::onFixedStep(Runtime&, float stepSeconds) {
    impl_->step(stepSeconds);
}

}  // namespace engine
