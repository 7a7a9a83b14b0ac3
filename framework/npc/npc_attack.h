#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"

namespace fw {

class NPCBrainBase;

/// An NPC's weapon: each `fire` sends one bullet from the NPC's eye towards where its brain
/// aims (`lastVisibleTargetPosition`), spread by `inaccuracy`, out to `range`. The first thing
/// struck that is not the NPC itself takes `damage`: the player through its damage entry point,
/// an animal or NPC through its hit points (a body part passes it on). Shots closer together
/// than `fireRate` are withheld.
class NPCAttack : public engine::Behavior {
public:
    float range = 60;
    /// Half-angle in degrees of the cone a bullet leaves in.
    float inaccuracy = 2;
    float damage = 10;
    /// Least seconds between two shots.
    float fireRate = 0.5f;
    /// Impulse handed to what is struck, newton-seconds.
    float force = 2;
    engine::LayerMask bulletMask = engine::PhysicsWorld::kDefaultLayers;
    engine::Handle<engine::AudioSource> aSource;
    std::shared_ptr<const engine::AudioClip> fireSnd;
    /// Game time of the last shot fired; long ago at first.
    float lastShotTime = -100;

    void onWake() override;
    /// One shot at the brain's aim point, unless the last came less than `fireRate` ago.
    void fire();

private:
    void strike(engine::Entity& struck, engine::Vector3 direction, engine::Vector3 origin);
    engine::Vector3 spread(engine::Vector3 direction);

    engine::Handle<NPCBrainBase> brain_;
};

}  // namespace fw
