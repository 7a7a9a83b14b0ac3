#pragma once
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "framework/damage/damage_receiver.h"
#include "framework/player/fps_player_base.h"

namespace fw {

/// A body part of an animal or NPC (head, chest, leg): sits on the part's collider, multiplies
/// the damage that reaches it and passes it on to the hit points on the root of its hierarchy.
/// A hit from the player may start bullet time.
class HitZone : public DamageReceiver {
  public:
    /// Damage reaching the root is the incoming damage times this.
    float damageMultiplier = 1.0f;
    /// The NPC brain of the body this part belongs to; a hit zone without one is a scene fault.
    engine::Handle<engine::Component> AIComponent;
    /// Chance, 0..1, that a hit from the player starts bullet time.
    float bulletTimeChance = 0.0f;
    /// Seconds of bullet time such a hit starts.
    float bulletTimeDuration = 0.9f;

    void onStart() override;
    void takeDamage(const Damage& blow) override;
    /// The hit points this part forwards to, or none when the root carries none.
    DamageReceiver* rootReceiver();

  private:
    void maybeStartBulletTime(engine::Transform* attacker);
    FPSPlayerBase* findPlayer(engine::Transform* attacker) const;

    engine::Handle<DamageReceiver> rootReceiver_;
};

}  // namespace fw
