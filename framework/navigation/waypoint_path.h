#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace fw {

/// An ordered row of waypoints in the scene, counted from 0: the listed points when there are
/// any, otherwise the entity's children in order (so a path can be laid out as child objects and
/// moved as a whole).
class WaypointPath : public engine::Behavior {
  public:
    /// World positions; when empty the children's positions are used.
    std::vector<engine::Vector3> points;

    /// How many waypoints the path has.
    std::size_t count() const;
    /// The world position of waypoint i; i must be below count().
    engine::Vector3 waypoint(std::size_t i) const;
};

}  // namespace fw
