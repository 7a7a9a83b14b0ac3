#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace engine {

class NavWorld;

/// Walks its entity over the navmesh of the runtime's NavWorld: plans a path to a destination,
/// steers round other agents and writes the entity's world position (on the mesh) and rotation
/// (facing its velocity, turning at angularSpeed) after each navigation step. Moving the
/// transform from a script warps the agent there. Settings may change any time; the world
/// applies them at its next step, so a change made this frame moves the agent from the next
/// frame's step on (or this frame's, when made in a frame hook). Game thread only.
class NavAgent : public Component {
  public:
    NavAgent() = default;
    /// A clone takes the settings, not the path or the stopped state.
    NavAgent(const NavAgent& other);

    /// Top speed in metres per second (at least 0). Lowering it slows the agent at once.
    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond);
    /// Metres per second squared by which the agent speeds up, slows down and turns its velocity.
    float acceleration() const { return acceleration_; }
    void setAcceleration(float metresPerSecondSquared);
    /// How fast the entity turns to face its velocity, in degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) {
        angularSpeed_ = degreesPerSecond < 0 ? 0 : degreesPerSecond;
    }
    /// The agent's size for steering round others, in metres. The walls it keeps clear of are the
    /// mesh's own (baked for one agent size).
    float radius() const { return radius_; }
    void setRadius(float metres);
    float height() const { return height_; }
    void setHeight(float metres);
    /// How far from the destination the agent halts, in metres.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres) { stoppingDistance_ = metres < 0 ? 0 : metres; }

    /// Plans a path to the point on the mesh nearest `point` (within the world's search
    /// extents); the path is ready within a few steps (pathPending until then). A stopped agent
    /// keeps standing until resumed. False, and the old path kept, when the agent is off the
    /// mesh or no mesh lies near the point.
    bool setDestination(Vector3 point);
    /// The point on the mesh last set as destination.
    Vector3 destination() const { return destination_; }
    /// Halts at once where it stands, keeping the path for resume().
    void stop();
    /// Goes on along the kept path at its speed.
    void resume();
    bool isStopped() const { return stopped_; }
    /// Forgets the destination; the agent brakes to a halt.
    void resetPath();

    /// A path to the destination is planned (while stopped too). An agent that had a path when
    /// it was given a new destination keeps having one while the new path is planned: it walks
    /// the old one meanwhile, so a walker re-aimed every few frames never reads as standing.
    bool hasPath() const;
    /// A destination was set and its path is still being planned.
    bool pathPending() const;
    /// Metres along the path to its end: 0 without a path, infinity while the path is pending.
    float remainingDistance() const;
    /// World velocity in metres per second.
    Vector3 velocity() const;
    /// The agent stands on the world's navmesh. False without a world or mesh, or when it was
    /// placed or warped further from the mesh than the world's search extents.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Moves the agent (and its entity) to the point on the mesh nearest `position`, keeping its
    /// destination. False, nothing moved, when no mesh lies near.
    bool warp(Vector3 position);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class NavWorld;
    void settingsChanged() { settingsDirty_ = true; }

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stoppingDistance_ = 0;

    // Kept by the world.
    NavWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool settingsDirty_ = true;
    bool stopped_ = false;
    bool arrived_ = false;
    bool hasDestination_ = false;
    /// The agent had a path when its current destination was asked for.
    bool replanning_ = false;
    float appliedSpeed_ = 0;
    Vector3 destination_;
    std::uint64_t transformVersion_ = 0;
};

}  // namespace engine
