#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_events.h"

namespace fw {

class NPCBrainBase;

/// A trigger area that acts on an NPC when the player walks in: sends it to `destination`
/// (running or walking), or, without a destination, turns it to face the player. Sits on an
/// entity with a trigger collider; acts once unless `repeat` is set.
class MoveTrigger : public engine::Behavior, public engine::PhysicsEvents {
public:
    engine::Handle<NPCBrainBase> npcToMove;
    /// Where the NPC goes; its position is read when the player enters.
    engine::Handle<engine::Entity> destination;
    bool runToPos = true;
    bool repeat = false;
    bool triggered = false;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace fw
