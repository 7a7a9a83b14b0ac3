/*
 * Stands in for the player and for a damage target in tests, keeping each blow in a list and
 * taking it off the hit points. Neither class dies, clamps or reacts, so a test reads back just
 * what was passed in.
 */
#pragma once
#include <string>
#include <vector>

#include "framework/damage/damage_receiver.h"
#include "framework/player/fps_player_base.h"

namespace fwtest {

/// A player for framework and weapon fixtures: records what the framework calls on it.
class RecordingPlayer : public fw::FPSPlayerBase {
  public:
    struct Damage {
        float amount;
        // Not owned, so it is good only while the attacking object lives.
        engine::Transform* attacker;
        bool melee;
    };
    std::vector<Damage> damage;
    std::vector<float> bulletTimes;
    int hitTimeUpdates = 0;

    void ApplyDamage(float amount, engine::Transform* attacker, bool isMeleeAttack) override {
        damage.push_back({amount, attacker, isMeleeAttack});
        hitPoints -= amount;
    }
    // No upper limit is applied, so healing can pass the starting value.
    void HealPlayer(float amount, bool) override { hitPoints += amount; }
    void UpdateHunger(float) override {}
    void UpdateThirst(float) override {}
    void ActivateBulletTime(float duration) override {
        bulletTimes.push_back(duration);
        // Stays set, since nothing here counts the duration down.
        bulletTimeActive = true;
    }
    void UpdateHitTime() override { ++hitTimeUpdates; }
    void RestartMap() override {}
};

/// Hit points that record every hit they take.
class RecordingReceiver : public fw::DamageReceiver {
  public:
    std::vector<fw::Damage> hits;
    float hitPoints = 100.0f;

    void takeDamage(const fw::Damage& blow) override {
        hits.push_back(blow);
        hitPoints -= blow.amount;
    }
    // Sums the recorded hits, including those that landed after the hit points fell below zero.
    float total() const {
        float sum = 0;
        for (const fw::Damage& h : hits) sum += h.amount;
        return sum;
    }
};

}  // namespace fwtest
