#pragma once
#include "engine/physics/capsule_collider.h"

namespace engine {

/// A capsule moved by script: move() sweeps it through the world and slides it along what it
/// meets, climbs steps up to stepOffset, walks slopes up to slopeLimit and stops at steeper ones.
/// It is blocked by solid colliders on layers its own layer collides with (the layer collision
/// matrix and ignoreCollision apply), never by triggers, and it is a collider itself: queries
/// hit it, triggers see it, it pushes bodies. The caller applies gravity (as a downward part of
/// the displacement). A capsule that starts inside a collider is not pushed out of it.
class CharacterMover : public CapsuleCollider {
  public:
    /// Where the last move touched something.
    struct CollisionFlags {
        bool sides = false;
        bool above = false;
        bool below = false;
    };

    /// Moves by `displacement` (metres, world space) this call, writes the transform and returns
    /// what the capsule touched. Outside the world (disabled, inactive) it logs an error and
    /// does not move.
    CollisionFlags move(Vector3 displacement);
    /// The last move ended standing on a walkable surface.
    bool isGrounded() const { return flags_.below; }
    CollisionFlags collisionFlags() const { return flags_; }

    /// Highest step, in metres, climbed while walking on the ground.
    float stepOffset() const { return stepOffset_; }
    /// Steepest walkable slope, in degrees.
    float slopeLimit() const { return slopeLimit_; }
    /// Gap, in metres, kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }

  private:
    bool isMover() const override { return true; }
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
    CollisionFlags flags_;
};

}  // namespace engine
