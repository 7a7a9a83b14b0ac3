// PhysicsWorld's contacts: the pair filter of the layer matrix and each fixed step's report,
// which compares the touching pairs with the last step's and sends the enter, stay and exit
// events.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_events.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

using detail::BodyKind;
using detail::ColliderState;
using detail::ContactEventKind;
using detail::ContactPair;
using detail::fromBt;
using detail::stateOf;

namespace {

// A manifold point this close counts as touching: resting bodies hover about zero.
constexpr float kTouchDistance = 0.01f;

// The trigger flag is part of the key, so a pair that changes from solid to trigger is a different
// pair. For ids 3 and 7 the old solid entry sorts first, giving a collision exit and then a
// trigger enter.
bool pairOrder(const ContactPair& x, const ContactPair& y) {
    if (x.a->id != y.a->id) return x.a->id < y.a->id;
    if (x.b->id != y.b->id) return x.b->id < y.b->id;
    return x.trigger < y.trigger;
}

// Every component of an active entity hears its collider's events, as messages are heard.
template <class Hook>
void sendTo(ColliderState& to, Hook hook) {
    Entity& e = to.owner->entity();
    // Tested for each receiver in turn, since a hook run for the other side may just have
    // deactivated or destroyed this entity.
    if (!e.activeInHierarchy() || e.destroyed()) return;
    for (PhysicsEvents* receiver : e.getComponents<PhysicsEvents>()) hook(*receiver);
}

void send(ContactEventKind kind, const ContactPair& p) {
    Collider& a = *p.a->owner;
    Collider& b = *p.b->owner;
    if (p.trigger) {
        using Hook = void (PhysicsEvents::*)(Collider&);
        static constexpr Hook kTriggerHooks[] = {
            &PhysicsEvents::onTriggerEnter, &PhysicsEvents::onTriggerStay, &PhysicsEvents::onTriggerExit};
        // The enum value is the index, so the table must keep the order of ContactEventKind:
        // enter, stay, exit.
        Hook hook = kTriggerHooks[static_cast<int>(kind)];
        sendTo(*p.a, [&](PhysicsEvents& r) { (r.*hook)(b); });
        sendTo(*p.b, [&](PhysicsEvents& r) { (r.*hook)(a); });
        return;
    }
    if (kind == ContactEventKind::Exit) {
        sendTo(*p.a, [&](PhysicsEvents& r) { r.onCollisionExit(b); });
        sendTo(*p.b, [&](PhysicsEvents& r) { r.onCollisionExit(a); });
    } else if (kind == ContactEventKind::Enter) {
        // The stored normal points from b toward a, which is right for a as receiver; b gets it
        // reversed.
        Collision forA{&b, p.point, p.normal, p.relativeSpeed};
        Collision forB{&a, p.point, -p.normal, p.relativeSpeed};
        sendTo(*p.a, [&](PhysicsEvents& r) { r.onCollisionEnter(forA); });
        sendTo(*p.b, [&](PhysicsEvents& r) { r.onCollisionEnter(forB); });
    }
}

// The pair's deepest point, if any is close enough to count as touching.
const btManifoldPoint* touchPoint(const btPersistentManifold& m) {
    // Distance is negative when shapes overlap, so the smallest is the deepest. Among 0.02, 0.004
    // and -0.003 the last wins; 0.02 alone gives null.
    const btManifoldPoint* best = nullptr;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& cp = m.getContactPoint(i);
        if (cp.getDistance() < kTouchDistance && (!best || cp.getDistance() < best->getDistance()))
            best = &cp;
    }
    return best;
}

}  // namespace

// --- pair filter ---------------------------------------------------------------------------

bool detail::LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // The mask fields carry role flags here. Two static sides never pair, and a query-only side
    // pairs only if one of the two is dynamic.
    if ((p0->m_collisionFilterMask & p1->m_collisionFilterMask & kStaticFlag) != 0) return false;
    const int either = p0->m_collisionFilterMask | p1->m_collisionFilterMask;
    if ((either & kQueryOnlyFlag) != 0 && (either & kDynamicFlag) == 0) return false;
    auto g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup);
    auto g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup);
    // A group is a single layer bit, so counting its trailing zeros gives the row: layers 5 and 3
    // have groups 32 and 8, and bit 3 of row 5 decides. One row is enough because the matrix is
    // kept symmetric.
    return (collides_[std::countr_zero(g0)] & g1) != 0;
}

void PhysicsWorldImpl::report() {
    std::vector<ContactPair>& now = touching;
    now.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        ColliderState* s0 = stateOf(m.getBody0());
        ColliderState* s1 = stateOf(m.getBody1());
        if (!s0 || !s1) continue;
        bool trigger = s0->owner->isTrigger() || s1->owner->isTrigger();
        // Bullet may keep manifolds for solid pairs with no dynamic side, such as two kinematic
        // colliders; these send no events.
        if (!trigger && s0->kind != BodyKind::Dynamic && s1->kind != BodyKind::Dynamic) continue;
        const btManifoldPoint* cp = touchPoint(m);
        if (!cp) continue;
        // Velocities from before the step are used because solving the contact changes them. A
        // body falling at (0, -4, 0) onto a resting floor with normal (0, 1, 0) reports 4 m/s.
        btVector3 v = s0->velocityBefore - s1->velocityBefore;
        ContactPair p{s0,
                      s1,
                      trigger,
                      fromBt(cp->getPositionWorldOnB()),
                      fromBt(cp->m_normalWorldOnB),
                      std::abs(v.dot(cp->m_normalWorldOnB))};
        // The lower id always goes first, so a pair has the same key whichever order Bullet lists
        // it in. The normal turns with the swap.
        if (s0->id > s1->id) {
            std::swap(p.a, p.b);
            p.normal = -p.normal;
        }
        now.push_back(p);
    }
    // Two colliders can share several manifolds. Sorting brings these together for the removal of
    // duplicates and gives the order the merge below depends on.
    std::sort(now.begin(), now.end(), pairOrder);
    now.erase(std::unique(now.begin(), now.end(),
                          [](const ContactPair& x, const ContactPair& y) { return x.sameAs(y); }),
              now.end());

    events.clear();
    size_t i = 0, j = 0;
    // Merges two sorted lists. With old pairs (1,2), (3,4) and new pairs (3,4), (5,6) it yields
    // exit (1,2), stay (3,4), enter (5,6).
    while (i < pairs.size() || j < now.size()) {
        if (j == now.size() || (i < pairs.size() && pairOrder(pairs[i], now[j]))) {
            events.emplace_back(ContactEventKind::Exit, pairs[i++]);
        } else if (i == pairs.size() || pairOrder(now[j], pairs[i])) {
            events.emplace_back(ContactEventKind::Enter, now[j++]);
        } else {
            events.emplace_back(ContactEventKind::Stay, now[j++]);
            ++i;
        }
    }
    // Swapped, not moved: both keep their storage for the next step.
    std::swap(pairs, now);
    // Hooks run only now that `pairs` holds this step's contacts, because removing a collider
    // inside a hook makes deliverExits search that list. Pairs that ended have already left it, so
    // their exit is not sent twice.
    for (auto& [kind, p] : events) {
        // A hook may take a collider out; its exits went out then, and later news of it is stale.
        if (kind != ContactEventKind::Exit && (!p.a->inWorld || !p.b->inWorld)) continue;
        if (kind == ContactEventKind::Stay && !p.trigger) continue;
        send(kind, p);
    }
}

void PhysicsWorldImpl::deliverExits(ColliderState& s) {
    // Pairs are copied out and erased before any hook runs, since a hook may remove another
    // collider and so change `pairs` again.
    std::vector<ContactPair> gone;
    std::erase_if(pairs, [&](const ContactPair& p) {
        bool involved = p.a == &s || p.b == &s;
        if (involved) gone.push_back(p);
        return involved;
    });
    for (const ContactPair& p : gone) send(ContactEventKind::Exit, p);
}

}  // namespace engine
