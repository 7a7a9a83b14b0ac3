#pragma once
// The flight trigger's class shares its name with the test library's namespace, so it is built
// and driven in a source of its own (testing_probe.cpp) that does not see the test library.
#include <vector>

namespace engine {
class Entity;
class Runtime;
}  // namespace engine

namespace gametest {

/// The trigger's animal after one frame with the player at a distance.
struct FlightState {
    bool armed = false;
    int response = 0;
    float speed = 0;
    bool onFlightPath = false;
    int targetWaypoint = -1;
};

/// Builds an armed animal at (50, 0, 50) with a path mover, a state machine and its flight path,
/// then for each distance puts the player that far away along +X, steps one frame and notes the
/// animal's state.
std::vector<FlightState> approachFlightTrigger(engine::Runtime& rt, engine::Entity& player,
                                               const std::vector<float>& distances);

}  // namespace gametest
