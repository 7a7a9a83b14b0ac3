/*
 * Answers count and position from the listed points, falling back to the entity's children when
 * the list is empty.
 */
#include "framework/navigation/waypoint_path.h"

#include "engine/core/transform.h"

namespace fw {

std::size_t WaypointPath::count() const {
    return points.empty() ? transform().childCount() : points.size();
}

engine::Vector3 WaypointPath::waypoint(std::size_t i) const {
    return points.empty() ? transform().child(i)->position() : points[i];
}

}  // namespace fw
