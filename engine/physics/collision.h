#pragma once
#include "engine/core/math/vector3.h"

namespace engine {

class Collider;

/// What a receiver learns when two solid colliders start touching.
struct Collision {
    /// The collider on the other side; valid for the duration of the hook.
    Collider* other = nullptr;
    /// A contact point in world space.
    Vector3 point;
    /// Unit contact normal at the point, pointing from the other collider toward the receiver.
    Vector3 normal;
    /// Speed of one side relative to the other along the normal, in m/s, at first contact.
    float relativeSpeed = 0;
};

}  // namespace engine
