#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

using detail::ColliderState;
using detail::fromBt;
using detail::toBt;

namespace {

constexpr int kSlideIterations = 4;
constexpr float kDegreesPerRadian = 57.29577951f;
constexpr float kTiny = 1e-5f;

// One capsule movement pass against the world.
class Sweeper {
  public:
    Sweeper(PhysicsWorldImpl& world, ColliderState& self, float skin)
        : world_(world),
          self_(self),
          shape_(static_cast<const btConvexShape&>(*self.built.shape)),
          rotation_(self.body->getWorldTransform().getRotation()),
          skin_(skin) {}

    // Moves `at` toward at + delta until something blocks; returns the hit, if any.
    SweepHit go(btVector3& at, const btVector3& delta) {
        float length = delta.length();
        if (length < kTiny) return {};
        SweepHit hit =
            world_.sweep(self_, shape_, btTransform(rotation_, at), btTransform(rotation_, at + delta));
        if (!hit.hit) {
            at += delta;
            return hit;
        }
        // Stop a skin short of the surface so the next sweep starts clear of it.
        float travel = std::max(0.0f, hit.fraction * length - skin_);
        at += delta * (travel / length);
        hit.fraction = travel / length;
        return hit;
    }

  private:
    PhysicsWorldImpl& world_;
    ColliderState& self_;
    const btConvexShape& shape_;
    btQuaternion rotation_;
    float skin_;
};

bool walkable(const btVector3& normal, float slopeLimitDegrees) {
    return std::acos(std::clamp(normal.normalized().y(), -1.0f, 1.0f)) * kDegreesPerRadian <=
           slopeLimitDegrees + 0.01f;
}

// A capsule resting on an edge (a step, a ledge) gets a tilted contact normal: judge the ground
// by the face just beyond the contact instead, seen by a short ray from above.
bool standsOn(PhysicsWorldImpl& world, ColliderState& self, const SweepHit& hit, const btVector3& axis,
              float slopeLimitDegrees) {
    if (walkable(hit.normal, slopeLimitDegrees)) return true;
    btVector3 out(hit.point.x() - axis.x(), 0, hit.point.z() - axis.z());
    if (out.length() < kTiny) return false;
    btVector3 probe = hit.point + out.normalized() * 0.01f;
    auto face = world.surfaceNormal(self, probe + btVector3(0, 0.05f, 0), probe - btVector3(0, 0.05f, 0));
    return face && walkable(*face, slopeLimitDegrees);
}

}  // namespace

namespace {

struct Pass {
    btVector3 at;
    CharacterMover::CollisionFlags flags;
};

struct PassSettings {
    float stepUp;       // raise first by this much to clear low obstacles
    float snap;         // look this much further down for ground to stay on
    float slopeLimit;   // degrees
    float highestFoot;  // a surface touched above this height cannot be stood on
};

// One try at the whole movement: up, across (sliding), down.
Pass movePass(Sweeper& sweeper, PhysicsWorldImpl& world, ColliderState& self, btVector3 at,
              const btVector3& displacement, const PassSettings& p) {
    btVector3 horizontal(displacement.x(), 0, displacement.z());
    float rise = std::max(0.0f, displacement.y());
    float fall = std::max(0.0f, -displacement.y());
    CharacterMover::CollisionFlags flags;

    btVector3 before = at;
    if (sweeper.go(at, btVector3(0, rise + p.stepUp, 0)).hit && rise > 0) flags.above = true;
    float climbed = std::max(0.0f, (at.y() - before.y()) - rise);

    // Across: slide along what blocks, treating slopes too steep to walk as walls.
    btVector3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && remaining.length() > kTiny; ++i) {
        SweepHit hit = sweeper.go(at, remaining);
        if (!hit.hit) break;
        btVector3 n = hit.normal;
        if (!walkable(n, p.slopeLimit)) {
            n.setY(0);
            flags.sides = true;
        }
        if (n.length() < kTiny) break;
        n.normalize();
        remaining *= 1 - hit.fraction;
        remaining -= n * remaining.dot(n);
        // Never slide back against the wish (corners).
        if (remaining.dot(horizontal) <= 0) break;
    }

    // Down: the caller's fall and what the step raised, plus the snap, which only counts when
    // it finds ground.
    float down = fall + climbed;
    btVector3 probe = at;
    SweepHit ground = sweeper.go(probe, btVector3(0, -(down + p.snap), 0));
    bool landed =
        ground.hit && ground.point.y() <= p.highestFoot && standsOn(world, self, ground, probe, p.slopeLimit);
    if (ground.hit && (landed || at.y() - probe.y() <= down + kTiny)) {
        at = probe;
    } else {
        at.setY(at.y() - down);
    }
    flags.below = landed;
    if (ground.hit && !landed) flags.sides = true;
    return {at, flags};
}

}  // namespace

CharacterMover::CollisionFlags CharacterMover::move(Vector3 displacement) {
    ColliderState* s = state_.get();
    if (!s || !s->inWorld || !s->world) {
        Log::error("character mover on '" + entity().name() +
                   "' moved while not in the physics world (disabled or inactive)");
        return {};
    }
    PhysicsWorldImpl& world = *s->world;
    world.sync(*s);
    Sweeper sweeper(world, *s, skinWidth_);
    btVector3 start = s->body->getWorldTransform().getOrigin();
    btVector3 low, high;
    s->built.shape->getAabb(btTransform(s->body->getWorldTransform().getRotation()), low, high);
    btVector3 d = toBt(displacement);
    bool walking = flags_.below && btVector3(d.x(), 0, d.z()).length() > kTiny;
    float snap = walking ? stepOffset_ : 0.0f;
    float highestFoot = start.y() + low.y() + std::max(0.0f, d.y()) + stepOffset_ + kTiny;

    Pass pass = movePass(sweeper, world, *s, start, d,
                         {walking ? stepOffset_ : 0.0f, snap, slopeLimit_, highestFoot});
    // A step that cannot be stood on (too high, a wall's top edge): walk on without stepping.
    if (walking && !pass.flags.below)
        pass = movePass(sweeper, world, *s, start, d, {0, snap, slopeLimit_, highestFoot});

    btTransform pose = s->body->getWorldTransform();
    pose.setOrigin(pass.at);
    s->body->setWorldTransform(pose);
    world.world.updateSingleAabb(s->body.get());
    world.commitPose(*s, fromBt(pass.at - quatRotate(pose.getRotation(), s->offset)), transform().rotation());
    flags_ = pass.flags;
    return pass.flags;
}

}  // namespace engine
