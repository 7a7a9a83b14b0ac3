/*
 * Stands in for the player in tests by appending each overridden request to one list in call
 * order, so a test can compare that list with the text it expects. A request with an amount is
 * written as its name, a space and the number.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/number_format.h"
#include "framework/player/fps_player_base.h"

/// A player that records what the framework asks of it.
class FakePlayer : public fw::FPSPlayerBase {
public:
    std::vector<std::string> calls;
    float damageTaken = 0;

    void ApplyDamage(float damage, engine::Transform*, bool) override {
        // Damage is also summed, so a test can compare the total of several hits within a
        // tolerance.
        damageTaken += damage;
        note("ApplyDamage", damage);
    }
    void HealPlayer(float amount, bool) override { note("HealPlayer", amount); }
    void UpdateHunger(float amount) override { note("UpdateHunger", amount); }
    void UpdateThirst(float amount) override { note("UpdateThirst", amount); }
    void ActivateBulletTime(float duration) override { note("ActivateBulletTime", duration); }
    void UpdateHitTime() override { calls.push_back("UpdateHitTime"); }
    void RestartMap() override { calls.push_back("RestartMap"); }

private:
    void note(const char* what, float v) {
        calls.push_back(std::string(what) + " " + engine::NumberFormat::general(v));
    }
};
