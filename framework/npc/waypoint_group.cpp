/*
 * Fills the patrol list from the children only if the scene left it empty, then serves lookups
 * both ways, index to waypoint and back. Before waking, lookups see just the listed waypoints.
 */
#include "framework/npc/waypoint_group.h"

#include "engine/core/entity.h"

namespace fw {

void WaypointGroup::onWake() {
    if (!wayPoints.empty()) return;
    for (engine::Transform* child : transform().children()) wayPoints.emplace_back(&child->entity());
}

engine::Entity* WaypointGroup::at(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= wayPoints.size()) return nullptr;
    return wayPoints[static_cast<std::size_t>(i)].get();
}

int WaypointGroup::indexOf(const engine::Entity* waypoint) const {
    if (!waypoint) return -1;
    for (std::size_t i = 0; i < wayPoints.size(); ++i) {
        if (wayPoints[i] == waypoint) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace fw
