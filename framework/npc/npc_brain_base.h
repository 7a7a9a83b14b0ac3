#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace fw {

class FPSWalker;
class WaypointGroup;

/// What the framework's NPC pieces (registry, spawner, attack, move trigger) read, write and
/// call on an NPC's brain. The game's brain derives from it and gives each operation its
/// meaning; the framework never sees the game's class. Field names are the brain's own.
class NPCBrainBase : public engine::Behavior {
public:
    // --- identity and faction --------------------------------------------------------------
    /// 1 is friendly to the player and hostile to 2 and 3; 2 and 3 are hostile to everyone else.
    int factionNum = 1;
    /// Height of the eye point above the NPC's position, metres.
    float eyeHeight = 0.4f;
    /// This NPC's transform, set when the brain is enabled.
    engine::Transform* myTransform = nullptr;

    // --- the player, as the brain found it -------------------------------------------------
    engine::Handle<engine::Entity> playerTransform;
    engine::Handle<::fw::FPSWalker> FPSWalker;

    // --- target ----------------------------------------------------------------------------
    /// The player's object, the player's lean object, another NPC's object, or none.
    engine::Handle<engine::Entity> target;
    /// The target NPC's brain while the target is an NPC.
    engine::Handle<NPCBrainBase> TargetAIComponent;
    /// The target point is the target's position plus its up direction times this.
    float targetEyeHeight = 0;
    /// Where the target was last seen or is assumed to be; the NPC aims there.
    engine::Vector3 lastVisibleTargetPosition;
    bool heardPlayer = false;
    bool huntPlayer = false;
    /// Factor on the range at which a crouching (or, times 0.75, prone) player is noticed.
    float sneakRangeMod = 0.4f;

    // --- following and orders --------------------------------------------------------------
    bool followPlayer = false;
    /// Leads the player: move orders pass it by.
    bool leadPlayer = false;
    bool orderedMove = false;
    std::shared_ptr<const engine::AudioClip> moveToFx1, moveToFx2;
    /// The NPC's voice.
    engine::Handle<engine::AudioSource> vocalFx;

    // --- spawning --------------------------------------------------------------------------
    /// Set by the spawner that created this NPC; the spawner starts its behaviour itself.
    bool spawned = false;
    engine::Handle<WaypointGroup> waypointGroup;
    /// Counted from 1.
    int firstWaypoint = 1;

    /// Places the NPC into its first behaviour.
    virtual void SpawnNPC() = 0;
    /// Sends the NPC to a position, running when `runToPos`.
    virtual void GoToPosition(engine::Vector3 position, bool runToPos) = 0;
    /// A routine turning the NPC towards a point for at most `turnTimer` seconds.
    virtual engine::Routine RotateTowards(engine::Vector3 position, float rotationSpeed, float turnTimer,
                                          bool attacking) = 0;

    /// Where another NPC aims at this one: its position plus its own up direction times
    /// `eyeHeight`.
    engine::Vector3 aimPoint() const { return transform().position() + transform().up() * eyeHeight; }
};

}  // namespace fw
