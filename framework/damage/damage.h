#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"

namespace fw {

/// Who or what dealt a blow.
struct DamageKind {
    /// The player's weapon (bullet, pellet, swing or thrown grenade): hits may start bullet time,
    /// and a barrel it sets off blasts as the player's.
    bool byPlayer = false;
    /// A blast's radius damage rather than a direct hit.
    bool explosion = false;
};

/// One blow as every damage source hands it to a `DamageReceiver`. Only `amount` is required to
/// mean anything; the rest is there for receivers that react to where and how they were struck.
struct Damage {
    /// Hit points taken (negative heals).
    float amount = 0;
    /// Unit direction the blow travels.
    engine::Vector3 direction;
    /// World point it came from: the shooter's eye, a blast's centre.
    engine::Vector3 origin;
    /// Who dealt it; may be none.
    engine::Transform* source = nullptr;
    DamageKind kind;
    /// The struck body (its rigid body), or none.
    engine::Component* body = nullptr;
    /// Impulse in newton-seconds given to that body.
    float force = 0;
};

}  // namespace fw
