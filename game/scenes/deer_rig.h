#pragma once
#include <vector>

#include "engine/core/object.h"
#include "game/scenes/level_data.h"

namespace engine {
class Animator;
class Entity;
class NavAgent;
class Runtime;
class Transform;
}  // namespace engine
namespace fw {
class PathMover;
class WaypointPath;
}  // namespace fw
class CharacterDamage;
class DearControllerScript;

/// A deer as the levels have it: its three waypoint paths beside it under the level object; the
/// deer object (tag, name, body layer) with its navigation agent and path mover (round and round
/// its normal path, from the scene's start when the level has it walking), state machine,
/// clips and kick, behaviour, hit points and wound trail; the head (layer 15), neck, vitals, body
/// and leg hit boxes (on the level's body layer) below it, and a pointer over a pointed deer. Test
/// fixtures build the same deer.
struct DeerRig {
    engine::Entity* deer = nullptr;
    /// The head hit box, which the deer's death removes at once.
    engine::Entity* head = nullptr;
    /// The "arrow" pointer over a pointed deer, or none.
    engine::Entity* pointer = nullptr;
    DearControllerScript* script = nullptr;
    CharacterDamage* hitPoints = nullptr;
    engine::NavAgent* agent = nullptr;
    fw::PathMover* mover = nullptr;
    engine::Animator* animator = nullptr;
    /// Normal path, startle flight, hit flight.
    std::vector<engine::Handle<fw::WaypointPath>> paths;

    /// Builds the deer and its paths under `parent` (nullptr: at the root); `player` is the object
    /// distances are measured from.
    static DeerRig build(engine::Runtime& runtime, engine::Transform* parent, const AnimalData& data,
                         engine::Entity* player);
};
