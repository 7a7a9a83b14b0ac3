#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"
#include "framework/navigation/waypoint_path.h"

/// A one-shot flight for a deer-like animal: the first time the player comes within 10 m it
/// runs off along its flight path at 4 m/s. Nothing arms it again.
class testing : public engine::Behavior {
public:
    static constexpr float kFlightDistance = 10;
    static constexpr float kFlightSpeed = 4;

    /// Armed: the flight may still start.
    bool ijazat = false;
    engine::Handle<engine::Entity> players;
    /// Entry 0 is the flight path.
    std::vector<engine::Handle<fw::WaypointPath>> NEWPATH;

    void onStart() override;
    void onFrame() override;

private:
    engine::Handle<engine::NavAgent> DeerAgent;
    engine::Handle<engine::Animator> anime;
};
