#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "framework/player/weapon_pivot.h"

namespace fw {

/// What the framework's components read, write and call on the player component. The game's
/// player component derives from it and gives each operation its meaning; the framework never
/// sees the game's class.
class FPSPlayerBase : public engine::Behavior {
public:
    // State the framework reads and writes.
    float hitPoints = 100.0f;
    bool zoomed = false;
    bool dzAiming = false;
    bool canBackstab = false;
    bool bulletTimeActive = false;
    /// Nothing in the game sets it; while true the player's input is not read.
    bool restarting = false;
    /// The weapon in hand, set by the weapon inventory.
    engine::Handle<engine::Component> WeaponBehaviorComponent;
    /// The weapon's aim pivot, set by the framework.
    engine::Handle<WeaponPivot> WeaponPivotComponent;
    /// Screen overlays the framework's weapon switches between.
    engine::Handle<engine::Entity> hitmarkerGuiTexture;
    engine::Handle<engine::Entity> CrosshairGuiTexture;

    /// Player damage entry point: falls, explosions, damage zones, NPC attacks.
    virtual void ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) = 0;
    /// Health pickups: adds hit points up to the maximum.
    virtual void HealPlayer(float healAmt, bool isHungryThirsty) = 0;
    /// Food and drink pickups and the pause menu.
    virtual void UpdateHunger(float hungerAmt) = 0;
    virtual void UpdateThirst(float thirstAmt) = 0;
    /// Slow-motion kills; a routine that waits.
    virtual void ActivateBulletTime(float duration) = 0;
    /// After the weapon's bullet damaged something on the flesh layer.
    virtual void UpdateHitTime() = 0;
    /// The pause menu's restart entry.
    virtual void RestartMap() = 0;
};

}  // namespace fw
