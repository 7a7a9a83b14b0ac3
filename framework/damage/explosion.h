#pragma once
#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {
class Runtime;
}

namespace fw {

/// A blast: damage and a push for everything within its radius, weaker toward the edge. Each
/// body is hurt once however many of its colliders the blast reaches; barrels caught in it
/// go off in turn.
struct Explosion {
    float radius = 6.0f;
    /// Damage at the centre; it falls off linearly to 0 at the radius.
    float damage = 150.0f;
    /// Impulse in newton-seconds at the centre given to rigid bodies, falling off likewise.
    float force = 10.0f;
    /// Layers the blast reaches.
    engine::LayerMask layerMask = engine::PhysicsWorld::kDefaultLayers;
    /// Set off by the player (a thrown grenade, a barrel the player shot).
    bool byPlayer = false;
    /// The boom, heard from the centre as late as sound takes to arrive, at the "MusicValue"
    /// volume like the framework's other effects; none is silent.
    std::shared_ptr<const engine::AudioClip> sound;
    /// Told of each detonation with its centre and radius, before anything is hurt (the
    /// window's fire and smoke); none: nothing. Copied with the blast, so every grenade thrown
    /// from a template tells it too.
    std::function<void(engine::Vector3 centre, float radius)> onDetonate;

    /// Hurts and pushes everything in the radius around `centre`; `source` is the attacker
    /// passed on with the damage (may be none). Without a physics system nothing is reached.
    void detonate(engine::Runtime& runtime, engine::Vector3 centre, engine::Transform* source) const;
    /// The damage at a distance from the centre.
    float damageAt(float distance) const;
};

}  // namespace fw
