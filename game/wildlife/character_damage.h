#pragma once
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "framework/damage/damage_receiver.h"

class DearControllerScript;
class HuntStanding;

/// An animal's hit points, and where the hunt is accounted: the death blow of an animal not
/// tagged "Not Flesh" lowers the level's remaining count, pays the kill coins and, once the count
/// is used up, completes the mission 3 seconds later. The level rules of levels 5 and 6 on
/// animals that must not be shot live here too.
class CharacterDamage : public fw::DamageReceiver {
  public:
    /// The NPC brain of this body, if any (animals have none); found on the own object when
    /// the component is enabled and none was set.
    engine::Handle<engine::Component> AIComponent;
    float hitPoints = 100;
    /// The hit points when the animal was enabled.
    float initialHitPoints = 0;
    engine::Transform* myTransform = nullptr;
    engine::Handle<HuntStanding> FPSPlayerInstance;
    /// Carries the on-screen remaining count.
    engine::Handle<engine::Entity> TotalEnemiesTextInstance;
    /// Coins one counted kill pays; the start sets it to 10.
    int CoinsPerHead = 20;

    static void describe(engine::OperationTable& ops);
    void onEnable() override;
    void onStart() override;

    /// Only the blow's amount counts (`ApplyDamage` hands it over field by field).
    void takeDamage(const fw::Damage& blow) override;
    void MissionCompleteFunc();
    /// The framework's own death handling (ragdoll, body removal) does nothing in this game.
    void Die() {}

  private:
    void hitWhileAlive(float damage);
    void stopBrain();
    void startDeath(DearControllerScript* deer);
    void countedKill(DearControllerScript* deer);
    void uncountedKill(DearControllerScript* deer);
    void hitWhileDead();
    void showRemaining();
    void removeMarker(const char* tag);
    int level() const;
};
