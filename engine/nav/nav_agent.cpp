/*
 * Keeps an agent's settings and passes its commands to the NavWorld, which does the planning and
 * moving. Setters clamp a value and mark the settings dirty for the world to apply; path queries
 * and warps are forwarded to it directly. onEnable finds the world and attaches the agent, and
 * before that, or without a world, commands return false or have no effect on movement and queries
 * give zero or false.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <limits>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_world.h"

namespace engine {

// Members not listed take their defaults, so the clone has no world and no crowd index until its
// own onEnable attaches it. A new setting has to be added here to be cloned.
NavAgent::NavAgent(const NavAgent& other)
    : Component(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_),
      radius_(other.radius_),
      height_(other.height_),
      stoppingDistance_(other.stoppingDistance_) {}

void NavAgent::setSpeed(float metresPerSecond) {
    speed_ = std::max(0.0f, metresPerSecond);
    settingsChanged();
}

void NavAgent::setAcceleration(float metresPerSecondSquared) {
    acceleration_ = std::max(0.0f, metresPerSecondSquared);
    settingsChanged();
}

void NavAgent::setRadius(float metres) {
    radius_ = std::max(0.0f, metres);
    settingsChanged();
}

void NavAgent::setHeight(float metres) {
    // Unlike speed and radius, height may not reach zero; 1 cm is the least.
    height_ = std::max(0.01f, metres);
    settingsChanged();
}

bool NavAgent::setDestination(Vector3 point) {
    return world_ && world_->requestDestination(*this, point);
}

void NavAgent::stop() {
    stopped_ = true;
    settingsChanged();
    // Halting is immediate, not at the next step: a stop in a late hook must not let one more
    // frame of walking through.
    if (world_ && isOnNavMesh()) world_->applySettings(*this);
}

void NavAgent::resume() {
    stopped_ = false;
    settingsChanged();
}

void NavAgent::resetPath() {
    if (world_ && isOnNavMesh()) world_->removeTarget(*this);
    // Cleared even off the mesh. stopped_ is left as it is, so a stopped agent still needs
    // resume() after its next destination.
    hasDestination_ = false;
    arrived_ = false;
    settingsChanged();
}

bool NavAgent::hasPath() const {
    return world_ && world_->pathState(*this) == NavWorld::PathState::Ready;
}

bool NavAgent::pathPending() const {
    return world_ && world_->pathState(*this) == NavWorld::PathState::Pending;
}

float NavAgent::remainingDistance() const {
    // Tested first so that an unplanned path does not read as distance 0, which would look like
    // arrival.
    if (pathPending()) return std::numeric_limits<float>::infinity();
    // hasPath() is true only with a world, so the pointer needs no check of its own.
    return hasPath() ? world_->remainingDistance(*this) : 0.0f;
}

Vector3 NavAgent::velocity() const {
    return world_ && isOnNavMesh() ? world_->velocity(*this) : Vector3::zero();
}

bool NavAgent::warp(Vector3 position) {
    return world_ && world_->place(*this, position);
}

void NavAgent::onEnable() {
    // Looked up again at each enable.
    world_ = runtime().getSystem<NavWorld>();
    if (!world_) {
        Log::error("NavAgent on " + entity().name() + ": the runtime has no NavWorld");
        return;
    }
    world_->attach(*this);
}

void NavAgent::onDisable() {
    if (world_) world_->detach(*this);
}

}  // namespace engine
