#pragma once
#include <array>
#include <string_view>

class WeaponBehavior;

/// The figures of one weapon the player carries. Every weapon's numbers live in this one table
/// so balancing the hunt is a single edit.
struct WeaponFigures {
    std::string_view name;        ///< object name in the inventory, also the saved choice
    std::string_view pickupName;  ///< name of the weapon's pickup object
    float range;                  ///< metres a bullet reaches
    float fireRate;               ///< seconds between shots (or throws)
    float damage;                 ///< hit points one bullet (or pellet) takes
    int bulletsPerClip;           ///< rounds in a full clip
    int bulletsToReload;          ///< rounds loaded per reload step (1: shell by shell)
    int maxAmmo;                  ///< reserve rounds at full; for the grenade, grenades
    float reloadTime;             ///< seconds per reload step
    int projectileCount;          ///< pellets per shot
    float shotSpread;             ///< half-angle in degrees of the shot cone
    float force;                  ///< impulse in newton-seconds given to a struck rigid body
    bool semiAuto;                ///< one shot per trigger pull
    bool isGrenade;               ///< thrown, not fired
    float blastRadius;            ///< metres an explosion reaches (grenade)
    float fuseTime;               ///< seconds from throw to blast (grenade)
};

/// Slot of the frag grenade in the inventory.
inline constexpr int kGrenadeSlot = 6;

/// Slot order of the inventory: the index is the slot.
inline constexpr std::array<WeaponFigures, 7> kWeaponTable{{
    // name, pickup, range, rate, damage, clip, per reload, reserve, reload s, pellets, spread, force, semi,
    // grenade, blast, fuse
    {"M1911", "Pickup_M1911", 50.0f, 0.25f, 34.0f, 7, 7, 70, 1.4f, 1, 1.0f, 2.0f, true, false, 0.0f, 0.0f},
    {"Shotgun", "Pickup_Shotgun", 30.0f, 0.9f, 14.0f, 6, 1, 48, 0.5f, 8, 5.0f, 1.0f, true, false, 0.0f, 0.0f},
    {"MP5", "Pickup_MP5", 100.0f, 0.08f, 20.0f, 30, 30, 210, 1.8f, 1, 1.5f, 1.5f, false, false, 0.0f, 0.0f},
    {"AK47", "Pickup_AK47", 150.0f, 0.1f, 30.0f, 30, 30, 180, 2.2f, 1, 1.2f, 3.0f, false, false, 0.0f, 0.0f},
    {"M4", "Pickup_M4", 200.0f, 0.09f, 26.0f, 30, 30, 180, 2.0f, 1, 0.8f, 2.5f, false, false, 0.0f, 0.0f},
    {"Sniper", "Pickup_Sniper", 400.0f, 1.2f, 100.0f, 5, 5, 40, 2.8f, 1, 0.0f, 6.0f, true, false, 0.0f, 0.0f},
    {"Frag Grenade", "Pickup_Grenade", 0.0f, 1.0f, 200.0f, 0, 0, 4, 0.0f, 0, 0.0f, 0.0f, true, true, 8.0f,
     3.0f},
}};

/// Gives a weapon the figures of its slot, a full clip and a full reserve. An unknown slot
/// logs an error and leaves the weapon as it is.
void applyWeaponFigures(WeaponBehavior& weapon, int slot);
