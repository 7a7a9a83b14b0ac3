#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "framework/npc/npc_brain_base.h"

namespace fw {

/// The NPC registry on "NPC Manager": the brains of every NPC in the scene, the search for the
/// nearest enemy of an NPC, and the player's order sending the following NPCs to a point.
class NPCRegistry : public engine::Behavior {
public:
    /// Every brain that registered; an NPC destroyed since reads as none and is passed by.
    std::vector<engine::Handle<NPCBrainBase>> Npcs;

    /// True when an NPC of faction `a` fights one of faction `b`.
    static bool hostile(int a, int b);

    /// Picks `npc`'s target: the nearest hostile NPC within `range` of `position`, or the player
    /// when the player is nearer than any such NPC and within the range (shortened while the
    /// player crouches or lies prone, unless the NPC heard the player), or always the player for
    /// a hunter. A faction-1 NPC is never given the player. Leaves the target as it is when
    /// nothing qualifies. Tests no line of sight.
    void FindClosestTarget(engine::Entity& npcObj, NPCBrainBase& npc, engine::Vector3 position, float range,
                           int faction);
    /// Sends every friendly NPC that follows the player (or already has an ordered move), except
    /// one leading the player, running to `point`; the first of them with a line says it.
    void MoveFolowingNpcs(engine::Vector3 point);

private:
    NPCBrainBase* nearestEnemy(const NPCBrainBase& npc, engine::Vector3 position, float range, int faction,
                               float& distance) const;
    float playerRange(const NPCBrainBase& npc, float range) const;
    void sayMoveLine(NPCBrainBase& npc);
};

}  // namespace fw
