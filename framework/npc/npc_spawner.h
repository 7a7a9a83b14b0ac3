#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"

namespace fw {

class NPCBrainBase;
class WaypointGroup;

/// Creates NPCs from an inactive template object at its own position and facing: marks each new
/// brain `spawned`, hands it the hunt flag and the patrol configured here, switches it on and
/// starts its behaviour with `SpawnNPC`. `spawnCount` NPCs come at start, more on `Spawn`.
class NPCSpawner : public engine::Behavior {
public:
    /// An inactive NPC object (brain, agent, attack, hit points) copied for each spawn.
    engine::Handle<engine::Entity> npcPrefab;
    int spawnCount = 1;
    bool huntPlayer = false;
    engine::Handle<WaypointGroup> waypointGroup;
    /// Counted from 1.
    int firstWaypoint = 1;
    /// The NPCs created so far (destroyed ones read as none).
    std::vector<engine::Handle<engine::Entity>> spawnedNpcs;

    static void describe(engine::OperationTable& ops);
    void onStart() override;
    /// Creates one NPC; nothing (and an error logged) without a template holding a brain.
    void Spawn();
};

}  // namespace fw
