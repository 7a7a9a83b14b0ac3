/*
 * Copies the combat figures of one catalogue slot into a weapon, after checking that the slot
 * exists.
 */
#include "game/weapons/weapon_table.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/weapons/weapon_behavior.h"

void applyWeaponFigures(WeaponBehavior& weapon, int slot) {
    // Checked before `at` is called, and before any field is written, so a bad slot never leaves a
    // half-filled weapon.
    if (!WeaponCatalogue::isSlot(slot)) {
        engine::Log::error("applyWeaponFigures: no weapon in slot " + std::to_string(slot) + " for '" +
                           weapon.entity().name() + "'");
        return;
    }
    const WeaponCombat& f = WeaponCatalogue::at(slot).combat;
    weapon.range = f.range;
    weapon.fireRate = f.fireRate;
    weapon.damage = f.damage;
    weapon.bulletsPerClip = f.bulletsPerClip;
    // Overwrites the rounds in the clip, as `ammo` below does for the reserve, so calling this on
    // a used weapon refills it.
    weapon.bulletsLeft = f.bulletsPerClip;
    weapon.bulletsToReload = f.bulletsToReload;
    weapon.maxAmmo = f.maxAmmo;
    weapon.ammo = f.maxAmmo;
    weapon.reloadTime = f.reloadTime;
    weapon.projectileCount = f.projectileCount;
    weapon.shotSpread = f.shotSpread;
    weapon.force = f.force;
    weapon.semiAuto = f.semiAuto;
    weapon.isGrenade = f.isGrenade;
    weapon.blastRadius = f.blastRadius;
    weapon.fuseTime = f.fuseTime;
    // The grenade is thrown from its own button; it does not take a weapon place.
    weapon.addsToTotalWeaps = !f.isGrenade;
}
