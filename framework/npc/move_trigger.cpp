/*
 * Turns the player's entry into one order for an NPC, a move or a turn, and latches `triggered`
 * when it does.
 */
#include "framework/npc/move_trigger.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "framework/npc/npc_brain_base.h"
#include "framework/player/fps_player_base.h"

namespace fw {

void MoveTrigger::onTriggerEnter(engine::Collider& other) {
    NPCBrainBase* npc = npcToMove.get();
    if (!npc || (triggered && !repeat)) return;
    // Tested before the latch is set, so something else wandering in does not use up the single
    // activation.
    if (!other.entity().getComponentInParent<FPSPlayerBase>()) return;
    triggered = true;
    if (destination) {
        npc->GoToPosition(destination->transform().position(), runToPos);
    } else {
        npc->startRoutine(npc->RotateTowards(other.transform().position(), 10, 2, false));
    }
}

}  // namespace fw
