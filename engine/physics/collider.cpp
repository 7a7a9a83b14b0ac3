#include "engine/physics/collider.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

Collider::Collider() = default;

Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_), queryOnly_(other.queryOnly_) {}

Collider::~Collider() {
    // Normally onDestroy has done this; a half-destroyed collider must not reach event hooks.
    if (state_ && state_->world) state_->world->forget(*state_, false);
}

void Collider::onEnable() {
    enabledInWorld_ = true;
    join();
}

void Collider::join() {
    PhysicsWorld* world = runtime().getSystem<PhysicsWorld>();
    if (!world) {
        Log::error("collider on '" + entity().name() +
                   "': the runtime has no PhysicsWorld; add one with addSystem before building the scene");
        return;
    }
    world->impl_->add(*this);
}

void Collider::onDisable() {
    enabledInWorld_ = false;
    if (state_ && state_->world) state_->world->remove(*state_);
}

void Collider::onDestroy() {
    if (state_ && state_->world) state_->world->forget(*state_);
}

void Collider::setCenter(Vector3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (state_ && state_->world) state_->world->refreshKind(*state_);
}

void Collider::setQueryOnly(bool on) {
    if (queryOnly_ == on) return;
    queryOnly_ = on;
    // Its pairs are filtered afresh when it enters the broadphase again.
    if (state_ && state_->world) state_->world->reinsert(*state_);
}

bool Collider::isInWorld() const {
    return state_ && state_->inWorld;
}

void Collider::shapeChanged() {
    if (state_ && state_->inWorld) {
        state_->world->rebuildShape(*state_);
        return;
    }
    // The mark makes the next add build again even when the scale is unchanged.
    if (state_) state_->shapeDirty = true;
    // Enabled without a shape so far (terrain or mesh data comes after the component): join now.
    if (enabledInWorld_) join();
}

}  // namespace engine
