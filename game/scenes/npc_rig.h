#pragma once
#include "game/scenes/level_data.h"

namespace engine {
class Entity;
class NavAgent;
class Runtime;
class Transform;
}  // namespace engine
namespace fw {
class NPCAttack;
class WaypointGroup;
}  // namespace fw
class AI;
class CharacterDamage;

/// An NPC as the levels have it: the object (name, layer 13, tag "Not Flesh" so it is never
/// counted as game) with its navigation agent, body capsule, clips "idle", "walk", "run" and
/// "shoot", brain, rifle and hit points, and the look named by its model. A waypoint group is
/// built from a level's row of points. Test fixtures build the same NPCs.
struct NpcRig {
    engine::Entity* npc = nullptr;
    AI* brain = nullptr;
    fw::NPCAttack* attack = nullptr;
    engine::NavAgent* agent = nullptr;
    CharacterDamage* hitPoints = nullptr;

    /// Builds the NPC under `parent` (nullptr: at the root), patrolling `group` when given.
    static NpcRig build(engine::Runtime& runtime, engine::Transform* parent, const NpcData& data,
                        fw::WaypointGroup* group = nullptr);
    /// A waypoint group object with one child object per point, in order.
    static fw::WaypointGroup& buildGroup(engine::Runtime& runtime, engine::Transform* parent,
                                         const WaypointGroupData& data);
};
