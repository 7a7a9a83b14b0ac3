#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_events.h"

namespace engine {
class NavAgent;
}
class WayPoints;

/// A walker on a ring of four targets: it heads for the first, and each "Target" trigger it
/// enters sends it on to the next target of the ring (the first trigger sends it to the first
/// target again). Between triggers it keeps the same destination.
class Walkable : public engine::Behavior, public engine::PhysicsEvents {
public:
    static constexpr int kRing = 4;

    /// Not used.
    engine::Handle<WayPoints> wayPoint;
    /// The four targets, 0 to 3.
    std::vector<engine::Handle<engine::Entity>> targetArray;

    void onWake() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void headFor(int target);

    bool isTrig = false;
    /// The target to head for next, 1 to 4; 0 once the fourth has been set.
    int counter = 0;
    engine::Handle<engine::NavAgent> agent;
};
