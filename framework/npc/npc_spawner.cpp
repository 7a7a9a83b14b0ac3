#include "framework/npc/npc_spawner.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/damage/hit_zone.h"
#include "framework/npc/npc_brain_base.h"
#include "framework/npc/waypoint_group.h"

namespace fw {

void NPCSpawner::describe(engine::OperationTable& ops) {
    ops.add("Spawn", &NPCSpawner::Spawn);
}

void NPCSpawner::onStart() {
    for (int i = 0; i < spawnCount; ++i) Spawn();
}

void NPCSpawner::Spawn() {
    if (!npcPrefab || !npcPrefab->getComponent<NPCBrainBase>()) {
        engine::Log::error("NPCSpawner on '" + entity().name() + "' has no NPC template with a brain to copy");
        return;
    }
    engine::Entity& npc = runtime().instantiate(*npcPrefab, nullptr, transform().position(), transform().rotation());
    auto* brain = npc.getComponent<NPCBrainBase>();
    // Marked before it wakes, so its own set-up leaves the start of its behaviour to us.
    brain->spawned = true;
    brain->huntPlayer = huntPlayer;
    brain->waypointGroup = waypointGroup;
    brain->firstWaypoint = firstWaypoint;
    // The copy's body parts still name the template's brain.
    for (HitZone* zone : npc.getComponentsInChildren<HitZone>(true)) zone->AIComponent = brain;
    npc.setActive(true);
    spawnedNpcs.emplace_back(&npc);
    brain->SpawnNPC();
}

}  // namespace fw
