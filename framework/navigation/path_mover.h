#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/navigation/waypoint_path.h"

namespace engine {
class NavAgent;
}

namespace fw {

/// What the mover does after the last waypoint: start again at the first, turn back, or halt.
enum class PathLoopMode { Loop, PingPong, Once };

/// Drives the NavAgent on its own entity along a WaypointPath, one waypoint after another.
/// Waypoints are read when the agent heads for them, so a moved waypoint is followed.
class PathMover : public engine::Behavior {
  public:
    PathMover() = default;
    /// A clone takes the settings and the path, not the progress along it.
    PathMover(const PathMover& other);

    /// The path followed when the mover is enabled with moveOnStart.
    engine::Handle<WaypointPath> path;
    /// Index of the waypoint following starts at (the path's start point).
    int startPoint = 0;
    PathLoopMode loopMode = PathLoopMode::Loop;
    /// Start following `path` whenever the mover is enabled.
    bool moveOnStart = true;
    /// Walk over the navmesh to the start point before following; when false the agent is
    /// warped onto the start point instead.
    bool approachFirst = true;
    /// Metres from a waypoint at which the mover heads for the next one; the last waypoint of a
    /// Once path is walked right up to (to the agent's stopping distance).
    float reachDistance = 1.0f;

    /// Stops the current movement, takes the path, sets approachFirst and moveOnStart, and
    /// starts the agent along the path from its start point. The same path again restarts it
    /// from the start point. A path without waypoints logs an error and leaves the mover stopped.
    void setPath(engine::Handle<WaypointPath> newPath);
    /// The agent's speed in metres per second, from its next navigation step on.
    void changeSpeed(float metresPerSecond);
    /// Ends the following and halts the agent.
    void stop();

    bool isFollowing() const { return following_; }
    /// The waypoint the agent is heading for, or -1 when not following.
    int targetWaypoint() const { return following_ ? target_ : -1; }

    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

  private:
    engine::NavAgent* agent();
    void startFollowing();
    bool headForTarget();
    int nextWaypoint();
    bool reachedTarget(engine::NavAgent& agent) const;

    engine::Handle<engine::NavAgent> agent_;
    bool following_ = false;
    bool targetSent_ = false;
    bool warpToTarget_ = false;
    int target_ = -1;
    int direction_ = 1;
};

}  // namespace fw
