#pragma once
#include "game/data/weapon_catalogue.h"

class WeaponBehavior;

/// Gives a weapon the combat figures of its slot in the weapon catalogue, a full clip and a full
/// reserve. An unknown slot
/// logs an error and leaves the weapon as it is.
void applyWeaponFigures(WeaponBehavior& weapon, int slot);
