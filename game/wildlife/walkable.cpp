/*
 * Trigger events only count; the next frame turns the count into a destination, so count 1 picks
 * target 0 and count 4 picks target 3.
 */
#include "game/wildlife/walkable.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"

void Walkable::onWake() {
    agent = entity().getComponent<engine::NavAgent>();
}

void Walkable::onStart() {
    headFor(0);
}

void Walkable::onTriggerEnter(engine::Collider& other) {
    if (!other.entity().compareTag("Target")) return;
    isTrig = true;
    ++counter;
}

void Walkable::onFrame() {
    // A count run past the fourth (two triggers between frames) matches no target any more.
    if (!isTrig || counter < 1 || counter > kRing) return;
    headFor(counter - 1);
    // The next trigger then makes it 1, back to target 0; until then the check on counter leaves
    // the destination alone.
    if (counter == kRing) counter = 0;
}

void Walkable::headFor(int target) {
    const auto i = static_cast<size_t>(target);
    if (!agent || i >= targetArray.size() || !targetArray[i]) return;
    agent->setDestination(targetArray[i]->transform().position());
}
