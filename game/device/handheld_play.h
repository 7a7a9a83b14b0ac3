#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerWeapons;
class WeaponBehavior;

/// What a phone does while one of its levels is played: the screen stays awake as long as the
/// gameplay scene runs, each of the player's shots (a new shot time of the weapon in hand) buzzes
/// for kShotBuzz ms unless the sound setting is at 0, and the phone's tilt turns the view while
/// the tilt setting is on and the thumbs' look area is in reach (no panel over the view). All of
/// it goes through the Platform's device services; a device without them loses nothing else.
class HandheldPlay : public engine::Behavior {
  public:
    /// A buzz felt as a kick, short enough that rapid fire stays a series of kicks.
    static constexpr int kShotBuzz = 30;
    /// The player's weapons, whose shots buzz (scene).
    engine::Handle<PlayerWeapons> weapons;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    void buzzOnShot();
    bool tiltWanted() const;

    engine::Handle<WeaponBehavior> watched_;
    float lastShot_ = 0;
};
