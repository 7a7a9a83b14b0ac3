/*
 * Leads the entity's NavAgent along a path, one waypoint at a time. startFollowing picks the first
 * target, headForTarget sends the agent there, and onFrame waits for arrival and asks nextWaypoint
 * where to go next. following_ tells whether a path is under way, and targetSent_ whether the
 * agent took the current target; until it has, onFrame keeps asking.
 */
#include "framework/navigation/path_mover.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"

namespace fw {

namespace {

// How close the last waypoint of a Once path counts as reached, beyond the agent's stopping
// distance (the agent itself halts within a few centimetres).
constexpr float kLastWaypointTolerance = 0.1f;

}  // namespace

// Copies the settings only. The cached agent and the progress are left out, so a copy finds the
// NavAgent of its own entity instead of steering the original's.
PathMover::PathMover(const PathMover& other)
    : engine::Component(other),
      path(other.path),
      startPoint(other.startPoint),
      loopMode(other.loopMode),
      moveOnStart(other.moveOnStart),
      approachFirst(other.approachFirst),
      reachDistance(other.reachDistance) {}

void PathMover::setPath(engine::Handle<WaypointPath> newPath) {
    // Ends the old journey first, so the agent halts even if the new path turns out to be empty.
    stop();
    path = newPath;
    approachFirst = true;
    moveOnStart = true;
    startFollowing();
}

void PathMover::changeSpeed(float metresPerSecond) {
    if (engine::NavAgent* a = agent()) a->setSpeed(metresPerSecond);
}

void PathMover::stop() {
    following_ = false;
    if (engine::NavAgent* a = agent()) a->stop();
}

void PathMover::onEnable() {
    if (moveOnStart && path) startFollowing();
}

void PathMover::onDisable() {
    // Enabling again with moveOnStart set begins at startPoint, not where the agent left off.
    if (following_) stop();
}

void PathMover::onFrame() {
    engine::NavAgent* a = following_ ? agent() : nullptr;
    if (!a || !a->isOnNavMesh()) return;
    if (!targetSent_) {
        targetSent_ = headForTarget();
        return;
    }
    // The checks below concern the planned path, so they wait until planning is done.
    if (a->pathPending()) return;
    // A path that could not be planned is asked for again.
    if (!a->hasPath()) {
        targetSent_ = headForTarget();
        return;
    }
    if (!reachedTarget(*a)) return;
    int next = nextWaypoint();
    if (next < 0) {
        following_ = false;
        return;
    }
    target_ = next;
    targetSent_ = headForTarget();
}

engine::NavAgent* PathMover::agent() {
    if (!agent_) agent_ = entity().getComponent<engine::NavAgent>();
    return agent_.get();
}

void PathMover::startFollowing() {
    following_ = false;
    std::size_t count = path ? path->count() : 0;
    if (count == 0) {
        engine::Log::error("PathMover on " + entity().name() + ": the path has no waypoints");
        return;
    }
    if (!agent()) {
        engine::Log::error("PathMover on " + entity().name() + ": the entity has no NavAgent");
        return;
    }
    following_ = true;
    // With 4 waypoints, a startPoint of 9 becomes 3 and -2 becomes 0; the empty path was turned
    // away above.
    target_ = std::clamp(startPoint, 0, static_cast<int>(count) - 1);
    direction_ = 1;
    warpToTarget_ = !approachFirst;
    agent()->resume();
    // An agent not on the mesh yet (the scene's mesh still to come) is sent from a later frame.
    targetSent_ = headForTarget();
}

bool PathMover::headForTarget() {
    engine::NavAgent* a = agent();
    // The path may have gone or shrunk since the target was chosen, which ends the journey.
    if (!a || !path || static_cast<std::size_t>(target_) >= path->count()) {
        following_ = false;
        return false;
    }
    engine::Vector3 point = path->waypoint(static_cast<std::size_t>(target_));
    if (warpToTarget_) {
        // A failed warp leaves warpToTarget_ set, so the next attempt warps again.
        if (!a->warp(point)) return false;
        warpToTarget_ = false;
        // The agent now stands on the target, so it is sent to the waypoint after it.
        int next = nextWaypoint();
        if (next < 0) {
            following_ = false;
            return true;
        }
        target_ = next;
        point = path->waypoint(static_cast<std::size_t>(target_));
    }
    return a->setDestination(point);
}

// The waypoint after target_ in the loop mode, or -1 at the end of a Once path.
int PathMover::nextWaypoint() {
    int count = static_cast<int>(path ? path->count() : 0);
    // With a single waypoint, PingPong below would step to -1, outside the path.
    if (count < 2) return loopMode == PathLoopMode::Once ? -1 : target_;
    switch (loopMode) {
        case PathLoopMode::Loop:
            return (target_ + 1) % count;
        case PathLoopMode::Once:
            return target_ + 1 < count ? target_ + 1 : -1;
        case PathLoopMode::PingPong:
            // Three waypoints give 0, 1, 2, 1, 0: at 2 the next step would be 3, so the direction
            // flips. This changes direction_, so call it once per step.
            if (target_ + direction_ < 0 || target_ + direction_ >= count) direction_ = -direction_;
            return target_ + direction_;
    }
    return -1;
}

bool PathMover::reachedTarget(engine::NavAgent& a) const {
    bool last = loopMode == PathLoopMode::Once && path && target_ + 1 >= static_cast<int>(path->count());
    // A stopping distance of 0.5 makes the last waypoint of a Once path count from 0.6; other
    // waypoints use reachDistance.
    float within = last ? a.stoppingDistance() + kLastWaypointTolerance : reachDistance;
    return a.remainingDistance() <= within;
}

}  // namespace fw
