/*
 * Runs a Detour crowd over one navmesh and mirrors it onto the entities' transforms. Each step
 * first brings script moves and changed settings into the crowd, then updates it, then checks for
 * arrival and writes the poses back. An agent is tied to its crowd slot by an index that holds for
 * the current crowd alone, with -1 for no slot. The transform version noted after our own writes
 * is what tells a script's move from ours. Replacing the mesh rebuilds crowd and query and places
 * the attached agents again.
 */
#include "engine/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_detour_internal.h"

namespace engine {

namespace {

// Size of the query's node pool; a search that runs out of nodes ends with the best partial path
// it has.
constexpr int kQueryNodes = 2048;
// Limits both the polygon corridor and the corner list, so a corner buffer holds 256 * 3 = 768
// floats.
constexpr int kMaxPathPolygons = 256;
// An agent this close to its destination has arrived even with no stopping distance: the
// crowd's own slow-down only nears the goal without ever reaching it.
constexpr float kArrivalTolerance = 0.05f;
// Below this horizontal speed the agent keeps its facing.
constexpr float kMinTurnSpeed = 0.05f;

struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

dtQueryFilter walkFilter() {
    dtQueryFilter f;
    f.setIncludeFlags(kNavWalkFlag);
    f.setExcludeFlags(0);
    return f;
}

bool isPending(int state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// Built anew for each mesh, since crowd and query both keep a raw pointer to the mesh they were
// initialised with.
struct NavWorld::Detour {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter = walkFilter();

    const dtCrowdAgent& agent(int i) const { return *crowd->getAgent(i); }
    dtCrowdAgent& editable(int i) { return *crowd->getEditableAgent(i); }

    // The nearest walkable polygon and point within the extents, or a zero reference.
    dtPolyRef nearest(Vector3 point, Vector3 extents, float* onMesh) const {
        float centre[3], half[3];
        toDetour(point, centre);
        toDetour(extents, half);
        dtPolyRef ref = 0;
        // A search that finds nothing still succeeds and leaves ref at zero, so callers must test
        // the reference before they read onMesh.
        if (dtStatusFailed(query->findNearestPoly(centre, half, &filter, &ref, onMesh))) return 0;
        return ref;
    }
};

NavWorld::NavWorld(NavWorldSettings settings) : settings_(settings) {}

NavWorld::~NavWorld() {
    // Agents still attached may outlive the world and must not keep a pointer to it.
    for (NavAgent* a : agents_) a->world_ = nullptr;
}

void NavWorld::setNavMesh(std::shared_ptr<const NavMesh> mesh) {
    // Old indices mean nothing in a new crowd: if kept, removeFromCrowd could later remove
    // whichever agent had taken that slot.
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    // Crowd and query go first, while the mesh they point into is still held.
    detour_.reset();
    mesh_ = std::move(mesh);
    if (mesh_) {
        auto d = std::make_unique<Detour>();
        d->crowd.reset(dtAllocCrowd());
        d->query.reset(dtAllocNavMeshQuery());
        bool ok = d->crowd && d->query &&
                  d->crowd->init(settings_.maxAgents, settings_.maxAgentRadius, mesh_->detour()) &&
                  dtStatusSucceed(d->query->init(mesh_->detour(), kQueryNodes));
        // Crowd agents use filter slot 0, so copying ours there makes them obey the same polygon
        // flags as findPath and samplePosition.
        if (ok) {
            *d->crowd->getEditableFilter(0) = d->filter;
            detour_ = std::move(d);
        } else {
            Log::error("NavWorld: the crowd could not be set up on the navmesh");
            mesh_.reset();
        }
    }
    // This also runs without a mesh; place then just notes the transform version and the agent
    // stays off the mesh.
    for (NavAgent* a : agents_) {
        a->settingsDirty_ = true;
        place(*a, a->transform().position());
    }
}

std::optional<NavHit> NavWorld::samplePosition(Vector3 point, float maxDistance) const {
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (!detour_ || !(maxDistance >= 0)) return std::nullopt;
    float found[3];
    if (!detour_->nearest(point, {maxDistance, maxDistance, maxDistance}, found)) return std::nullopt;
    NavHit hit{fromDetour(found), Vector3::distance(point, fromDetour(found))};
    // The search covers a box, whose corners lie further out than maxDistance: with a limit of 2,
    // a point offset by 1.5 on each axis is inside the box but about 2.6 away.
    if (hit.distance > maxDistance) return std::nullopt;
    return hit;
}

std::vector<Vector3> NavWorld::findPath(Vector3 from, Vector3 to) const {
    if (!detour_) return {};
    float start[3], end[3];
    dtPolyRef startRef = detour_->nearest(from, settings_.searchExtents, start);
    dtPolyRef endRef = detour_->nearest(to, settings_.searchExtents, end);
    if (!startRef || !endRef) return {};
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    // For an unreachable goal Detour gives a corridor to the polygon nearest it, and
    // findStraightPath then pulls the end point onto that last polygon.
    detour_->query->findPath(startRef, endRef, start, end, &detour_->filter, polys, &count, kMaxPathPolygons);
    if (count == 0) return {};
    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    detour_->query->findStraightPath(start, end, polys, count, corners, nullptr, nullptr, &cornerCount,
                                     kMaxPathPolygons);
    std::vector<Vector3> out;
    for (int i = 0; i < cornerCount; ++i) out.push_back(fromDetour(corners + i * 3));
    return out;
}

int NavWorld::agentsOnMesh() const {
    return static_cast<int>(
        std::count_if(agents_.begin(), agents_.end(), [](NavAgent* a) { return a->isOnNavMesh(); }));
}

void NavWorld::onFrame(Runtime& runtime) {
    step(runtime.time().deltaTime);
}

void NavWorld::onSceneUnload(Runtime&) {
    // Agents stay attached with no slot, so a later setNavMesh can place them again.
    setNavMesh(nullptr);
}

void NavWorld::step(float dt) {
    if (!detour_) return;
    for (NavAgent* a : agents_) {
        followScriptMove(*a);
        if (a->isOnNavMesh()) applySettings(*a);
    }
    // Script moves and settings above take effect even at zero time; the crowd and the poses wait
    // for time to pass.
    if (dt <= 0) return;
    detour_->crowd->update(dt, nullptr);
    for (NavAgent* a : agents_) {
        if (!a->isOnNavMesh()) continue;
        // Arrival comes before the pose: it zeroes the velocity, so writePose then keeps the
        // facing of an agent that has just stopped.
        updateArrival(*a);
        writePose(*a, dt);
    }
}

// --- agents ---------------------------------------------------------------------------------

void NavWorld::attach(NavAgent& agent) {
    agents_.push_back(&agent);
    agent.world_ = this;
    agent.settingsDirty_ = true;
    place(agent, agent.transform().position());
}

void NavWorld::detach(NavAgent& agent) {
    // The crowd slot holds a pointer to the agent as user data, so it is released before the agent
    // is forgotten.
    removeFromCrowd(agent);
    std::erase(agents_, &agent);
    agent.world_ = nullptr;
}

void NavWorld::removeFromCrowd(NavAgent& agent) {
    if (agent.crowdIndex_ >= 0 && detour_) detour_->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

bool NavWorld::place(NavAgent& agent, Vector3 position) {
    // Noted even when placing fails, so followScriptMove does not retry every step but waits for
    // the next move of the transform.
    agent.transformVersion_ = agent.transform().version();
    if (!detour_) return false;
    float onMesh[3];
    if (!detour_->nearest(position, settings_.searchExtents, onMesh)) return false;
    // Until here a failure leaves the old slot alone. Freeing it before addAgent lets an agent
    // move within a full crowd, as it can take its own slot again.
    removeFromCrowd(agent);
    dtCrowdAgentParams params{};
    params.radius = agent.radius_;
    params.height = agent.height_;
    int index = detour_->crowd->addAgent(onMesh, &params);
    if (index < 0) {
        Log::error("NavWorld: no room for the agent of " + agent.entity().name() + " (at most " +
                   std::to_string(settings_.maxAgents) + " agents)");
        return false;
    }
    agent.crowdIndex_ = index;
    // The parameters above carry just radius and height; forcing the flag makes applySettings send
    // the full set to the new slot.
    agent.settingsDirty_ = true;
    applySettings(agent);
    // A new slot has no target, so the remembered destination is requested again.
    if (agent.hasDestination_) requestDestination(agent, agent.destination_);
    agent.transform().setPosition(fromDetour(onMesh));
    // Snapping the position to the mesh changes the version too; without noting it again the next
    // step would take it for a script move.
    agent.transformVersion_ = agent.transform().version();
    return true;
}

// A transform moved by anyone but us is a teleport; an agent moved off the mesh leaves it.
void NavWorld::followScriptMove(NavAgent& agent) {
    if (agent.transform().version() == agent.transformVersion_) return;
    // place can fail with the old slot still held, which would drag the entity back to where it
    // was, so the slot is given up here.
    if (!place(agent, agent.transform().position())) removeFromCrowd(agent);
}

bool NavWorld::requestDestination(NavAgent& agent, Vector3 point) {
    if (!detour_ || !agent.isOnNavMesh()) return false;
    float onMesh[3];
    dtPolyRef ref = detour_->nearest(point, settings_.searchExtents, onMesh);
    // Read before requestMoveTarget, which puts the target into a pending state and would hide
    // that a usable path existed.
    const bool hadPath = pathState(agent) == PathState::Ready;
    if (!ref || !detour_->crowd->requestMoveTarget(agent.crowdIndex_, ref, onMesh)) return false;
    agent.replanning_ = hadPath;
    // The stored destination is the point on the mesh, not the one asked for; a failed request
    // leaves the previous destination as it was.
    agent.destination_ = fromDetour(onMesh);
    agent.hasDestination_ = true;
    agent.arrived_ = false;
    // Clearing arrived_ restores the top speed, which reaches the crowd through the next
    // applySettings.
    agent.settingsDirty_ = true;
    return true;
}

void NavWorld::applySettings(NavAgent& agent) {
    if (!agent.settingsDirty_) return;
    agent.settingsDirty_ = false;
    // The floor affects just the two ranges below, so a radius of 0 still gives 0.6 and 1.5
    // metres.
    float radius = std::max(agent.radius_, 0.05f);
    float top = agent.stopped_ || agent.arrived_ ? 0 : agent.speed_;
    dtCrowdAgentParams p{};
    p.radius = agent.radius_;
    p.height = agent.height_;
    p.maxAcceleration = agent.acceleration_;
    p.maxSpeed = top;
    p.collisionQueryRange = radius * 12;
    p.pathOptimizationRange = radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    p.queryFilterType = 0;
    p.userData = &agent;
    detour_->crowd->updateAgentParameters(agent.crowdIndex_, &p);
    // The crowd only ever accelerates toward its top speed; a lower top speed (or a halt) is
    // meant to hold from this step on, so the current velocity is cut to it.
    dtCrowdAgent& a = detour_->editable(agent.crowdIndex_);
    float now = dtVlen(a.vel);
    if (now > top) {
        // From speed 4 to a top of 1, keep is 0.25. The desired and planned velocities shrink as
        // well, or the crowd would start from values above the new limit.
        float keep = top > 0 ? top / now : 0;
        dtVscale(a.vel, a.vel, keep);
        dtVscale(a.nvel, a.nvel, keep);
        dtVscale(a.dvel, a.dvel, keep);
    }
    agent.appliedSpeed_ = top;
}

void NavWorld::updateArrival(NavAgent& agent) {
    if (agent.arrived_ || pathState(agent) != PathState::Ready) return;
    // A stopping distance of 0 gives 0.05, and one of 1.5 stays 1.5.
    float within = std::max(agent.stoppingDistance_, kArrivalTolerance);
    // The crowd's few corners ahead give the distance cheaply: exact when they reach the path's
    // end, and too short otherwise, so only a near agent needs the whole path measured.
    const dtCrowdAgent& a = detour_->agent(agent.crowdIndex_);
    float ahead = 0;
    const float* from = a.npos;
    for (int i = 0; i < a.ncorners; ++i) {
        ahead += dtVdist(from, a.cornerVerts + i * 3);
        from = a.cornerVerts + i * 3;
    }
    if (ahead > within) return;
    bool reachesEnd = a.ncorners > 0 && (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END);
    // With no corners, ahead is 0 and proves nothing, so that case is measured in full too.
    if (!reachesEnd && remainingDistance(agent) > within) return;
    agent.arrived_ = true;
    agent.settingsDirty_ = true;
    applySettings(agent);
}

void NavWorld::writePose(NavAgent& agent, float dt) {
    const dtCrowdAgent& a = detour_->agent(agent.crowdIndex_);
    Transform& t = agent.transform();
    // Dropping the vertical part keeps the agent upright on slopes.
    Vector3 facing(a.vel[0], 0, a.vel[2]);
    Quaternion rotation = t.rotation();
    if (facing.magnitude() > kMinTurnSpeed) {
        // The turn is capped per step: an angular speed of 120 and a dt of 0.02 allow at most 2.4.
        rotation =
            Quaternion::rotateTowards(rotation, Quaternion::lookRotation(facing), agent.angularSpeed_ * dt);
    }
    t.setPositionAndRotation(fromDetour(a.npos), rotation);
    agent.transformVersion_ = t.version();
}

void NavWorld::removeTarget(NavAgent& agent) {
    // Needs a live crowd and a valid index; the caller must have made sure of both.
    detour_->crowd->resetMoveTarget(agent.crowdIndex_);
}

NavWorld::PathState NavWorld::pathState(const NavAgent& agent) const {
    if (!detour_ || !agent.isOnNavMesh() || !agent.hasDestination_) return PathState::None;
    const dtCrowdAgent& a = detour_->agent(agent.crowdIndex_);
    // A pending target counts as Ready when the crowd itself is replanning or when
    // requestDestination replaced a usable path; a first request stays Pending.
    if (a.targetState == DT_CROWDAGENT_TARGET_VALID ||
        (isPending(a.targetState) && (a.targetReplan || agent.replanning_))) {
        return PathState::Ready;
    }
    return isPending(a.targetState) ? PathState::Pending : PathState::None;
}

float NavWorld::remainingDistance(const NavAgent& agent) const {
    const dtCrowdAgent& a = detour_->agent(agent.crowdIndex_);
    const dtPathCorridor& corridor = a.corridor;
    float corners[kMaxPathPolygons * 3];
    int count = 0;
    // Straightens the corridor the crowd already holds instead of searching again, so the cost is
    // one pass over its polygons.
    detour_->query->findStraightPath(a.npos, corridor.getTarget(), corridor.getPath(),
                                     corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                     kMaxPathPolygons);
    float total = 0;
    const float* from = a.npos;
    for (int i = 0; i < count; ++i) {
        total += dtVdist(from, corners + i * 3);
        from = corners + i * 3;
    }
    return total;
}

Vector3 NavWorld::velocity(const NavAgent& agent) const {
    return fromDetour(detour_->agent(agent.crowdIndex_).vel);
}

}  // namespace engine
