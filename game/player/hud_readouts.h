#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class FPSPlayer;
class WeaponBehavior;

/// The play screen's read-outs that the level's own texts leave out: the health as the player
/// sees it, a whole number never below 0 (the player's figure, and the "PlayerHealth" text,
/// may run below) in the warning colours of low health, and the ammunition of the weapon in
/// hand as "clip / reserve" (with a grenade in hand: the grenades left). Written after the frame's work, when they change.
class HudReadouts : public engine::Behavior {
  public:
    engine::Handle<FPSPlayer> player;
    engine::Handle<engine::Text> health;
    engine::Handle<engine::Text> ammo;

    void onStart() override;
    void onLateFrame() override;

    /// The health read-out's colour: red at 25 and below, yellow at 40 and below, else `normal`.
    static engine::Color healthColor(float hitPoints, engine::Color normal);

    /// "0" for anything at or below 0, else the nearest whole number (halves to even).
    static std::string healthText(float hitPoints);
    /// "12 / 36": rounds in the clip / in reserve; a grenade: the grenades left; none: "-".
    static std::string ammoText(const WeaponBehavior* inHand);

  private:
    /// The health text's own colour, shown while the health is not low.
    engine::Color healthNormal_ = engine::Color::white();
};
