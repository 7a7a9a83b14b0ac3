/*
 * Turns the clip's "Kick" event into damage, measuring the distance at the moment the kick lands,
 * so a player who has stepped back by then is unhurt.
 */
#include "game/wildlife/deer_kick.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "game/wildlife/dear_controller_script.h"

void DeerKick::describe(engine::OperationTable& ops) {
    ops.add("Kick", &DeerKick::Kick);
}

void DeerKick::Kick() {
    auto* deer = entity().getComponent<DearControllerScript>();
    if (!deer || !deer->players) return;
    const float distance =
        engine::Vector3::distance(deer->players->transform().position(), transform().position());
    if (distance <= reach) deer->DecreasePlayerHealthFunc();
}
