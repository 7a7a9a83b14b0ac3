/*
 * Puts the player's health and the ammunition in hand into two UI texts after each frame's work.
 * The start hook saves the health text's own colour before the late-frame hook first changes it,
 * so that it can return once health is above 40. The strings and colours come from static helpers
 * that work without an instance.
 */
#include "game/player/hud_readouts.h"

#include <algorithm>

#include "engine/core/math/mathf.h"
#include "engine/core/number_format.h"
#include "game/player/fps_player.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace {

// Assigns only when the string differs, so an unchanged read-out is left untouched; a null text is
// skipped.
void write(engine::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

}  // namespace

std::string HudReadouts::healthText(float hitPoints) {
    return engine::NumberFormat::integer(std::max(0, engine::Mathf::roundToInt(hitPoints)));
}

engine::Color HudReadouts::healthColor(float hitPoints, engine::Color normal) {
    if (hitPoints <= 25) return engine::Color::red();
    if (hitPoints <= 40) return engine::Color::yellow();
    return normal;
}

std::string HudReadouts::ammoText(const WeaponBehavior* w) {
    if (!w) return "-";
    if (w->isGrenade) return engine::NumberFormat::integer(w->ammo);
    return engine::NumberFormat::integer(w->bulletsLeft) + " / " + engine::NumberFormat::integer(w->ammo);
}

void HudReadouts::onStart() {
    if (health) healthNormal_ = health->color;
}

void HudReadouts::onLateFrame() {
    if (!player) return;
    write(health.get(), healthText(player->hitPoints));
    if (health) health->color = healthColor(player->hitPoints, healthNormal_);
    const PlayerWeapons* weapons = player->PlayerWeaponsComponent.get();
    write(ammo.get(), ammoText(weapons ? weapons->CurrentWeaponBehaviorComponent.get() : nullptr));
}
