#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace fw {

/// The ordered waypoints an NPC patrols, counted from 0. The scene lists them in `wayPoints`;
/// left empty, the group's child objects are taken in order when it wakes, so a patrol can be
/// laid out as children and moved as a whole.
class WaypointGroup : public engine::Behavior {
public:
    std::vector<engine::Handle<engine::Entity>> wayPoints;

    void onWake() override;
    std::size_t count() const { return wayPoints.size(); }
    /// The waypoint at index i, or nullptr when i is outside the group or its object is gone.
    engine::Entity* at(int i) const;
    /// The index of a waypoint in the group, or -1 when it is not one of them.
    int indexOf(const engine::Entity* waypoint) const;
};

}  // namespace fw
