#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/system.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavAgent;

/// A point found on the navmesh and its distance from the point asked about, in metres.
struct NavHit {
    Vector3 position;
    float distance = 0;
};

struct NavWorldSettings {
    /// Agents that can stand on the mesh at once; one more is refused with an error logged.
    int maxAgents = 512;
    /// The largest agent radius the crowd plans for, in metres.
    float maxAgentRadius = 1.5f;
    /// Half size of the box searched round a point for the mesh when an agent is placed or
    /// warped and when a destination is set, in metres. Further away is "not on the mesh".
    Vector3 searchExtents{2, 3, 2};
};

/// The navigation system: holds the scene's navmesh, the queries on it and the crowd of
/// NavAgents, and steps the crowd once per frame with the frame's scaled time (a paused game
/// moves no agent). A scene load drops the mesh; the new scene sets its own. Game thread only.
class NavWorld : public System {
  public:
    explicit NavWorld(NavWorldSettings settings = {});
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Makes mesh the one agents walk on (nullptr: none). Every enabled agent is placed again at
    /// its entity's position and plans again to its destination.
    void setNavMesh(std::shared_ptr<const NavMesh> mesh);
    const std::shared_ptr<const NavMesh>& navMesh() const { return mesh_; }

    /// The point on the mesh nearest `point` no further than maxDistance metres, or nothing.
    std::optional<NavHit> samplePosition(Vector3 point, float maxDistance) const;
    /// The corners of the shortest path between the mesh points nearest `from` and `to` (within
    /// the search extents), both ends included; empty when either end is off the mesh. When `to`
    /// cannot be reached the path ends at the reachable point nearest it.
    std::vector<Vector3> findPath(Vector3 from, Vector3 to) const;
    /// Agents standing on the mesh.
    int agentsOnMesh() const;

    /// Moves every agent by dt scaled seconds: applies changed settings and script moves, steps
    /// the crowd, then writes each entity's pose. onFrame calls it with the frame's time.
    void step(float dt);
    void onFrame(Runtime& runtime) override;
    void onSceneUnload(Runtime& runtime) override;

  private:
    friend class NavAgent;
    struct Detour;
    enum class PathState { None, Pending, Ready };

    void attach(NavAgent& agent);
    void detach(NavAgent& agent);
    bool place(NavAgent& agent, Vector3 position);
    void removeFromCrowd(NavAgent& agent);
    bool requestDestination(NavAgent& agent, Vector3 point);
    void applySettings(NavAgent& agent);
    void followScriptMove(NavAgent& agent);
    void updateArrival(NavAgent& agent);
    void writePose(NavAgent& agent, float dt);
    float remainingDistance(const NavAgent& agent) const;
    Vector3 velocity(const NavAgent& agent) const;
    void removeTarget(NavAgent& agent);
    /// Ready covers a replan under way: the agent goes on along its old path meanwhile.
    PathState pathState(const NavAgent& agent) const;

    NavWorldSettings settings_;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<Detour> detour_;
    std::vector<NavAgent*> agents_;
};

}  // namespace engine
