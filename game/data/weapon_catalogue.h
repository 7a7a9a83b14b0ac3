#pragma once
#include <array>
#include <string_view>

/// How a weapon fights: the figures the player's rig gives the weapon of each slot.
struct WeaponCombat {
    float range;          ///< metres a bullet reaches
    float fireRate;       ///< seconds between shots (or throws)
    float damage;         ///< hit points one bullet (or pellet) takes
    int bulletsPerClip;   ///< rounds in a full clip
    int bulletsToReload;  ///< rounds loaded per reload step (1: shell by shell)
    int maxAmmo;          ///< reserve rounds at full; for the grenade, grenades
    float reloadTime;     ///< seconds per reload step
    int projectileCount;  ///< pellets per shot
    float shotSpread;     ///< half-angle in degrees of the shot cone
    float force;          ///< impulse in newton-seconds given to a struck rigid body
    bool semiAuto;        ///< one shot per trigger pull
    bool isGrenade;       ///< thrown, not fired
    float blastRadius;    ///< metres an explosion reaches (grenade)
    float fuseTime;       ///< seconds from throw to blast (grenade)
};

/// How a weapon's sights magnify the view when they come up.
struct WeaponZoom {
    float first;   ///< magnification with the sights up (1: none)
    float second;  ///< a second, stronger step (0: none)
    bool scoped;   ///< seen through a scope: its overlay, and an aim that sways
};

/// What the menu's store asks and shows for a weapon.
struct WeaponStoreFigures {
    int price;  ///< coins
    /// The store's read-outs, 0..100.
    float damage, speed, accuracy;
};

/// One weapon slot.
struct WeaponEntry {
    /// The object name of the weapon (in the player's weapon order, on the store's turntable and
    /// in the vaults), the preference key of its owned flag and the value saved under
    /// "CurrentWeapon".
    std::string_view name;
    /// The weapon's pickup object; the firing rules tell the weapon in hand by it.
    std::string_view pickupName;
    WeaponStoreFigures store;
    WeaponCombat combat;
    /// The sound clips of the weapon ("" for none): a shot (the grenade: pin and throw), a
    /// reload, the click of an empty clip, the raise on a switch, the spent case landing after
    /// a shot and a bolt worked after it.
    struct Sounds {
        std::string_view fire, reload, empty, swap, shell, bolt;
    } sounds;
    /// The picture on the weapon's vault buttons, and the name of its model.
    std::string_view picture;
    WeaponZoom zoom;
};

/// The seven weapon slots, in the order of the store, the vaults and the player's weapon order:
/// the index is the slot. Every figure of a weapon is in its row, so balancing the hunt is one
/// edit here.
struct WeaponCatalogue {
    static constexpr int kCount = 7;
    /// The pistol: owned from the first start, the weapon the reset equips.
    static constexpr int kStarterSlot = 0;
    static constexpr int kSniperSlot = 5;
    /// Thrown from its own button; it takes no weapon place.
    static constexpr int kGrenadeSlot = 6;

    // name, pickup, {price, store damage, speed, accuracy},
    // {range, rate, damage, clip, per reload, reserve, reload s, pellets, spread, force, semi, grenade,
    // blast, fuse}, sounds {fire, reload, empty, switch, shell, bolt}, picture, zoom {first, second, scoped}
    static constexpr std::array<WeaponEntry, kCount> kWeapons{{
        {"M1911",
         "Pickup_M1911",
         {0, 25, 45, 60},
         {50.0f, 0.25f, 34.0f, 7, 7, 70, 1.4f, 1, 1.0f, 2.0f, true, false, 0.0f, 0.0f},
         {"M1911 Fire", "M1911 Reload", "M1911 Empty", "M1911 Switch", "Brass Shell", ""},
         "M1911",
         {1.25f, 0, false}},
        {"Shotgun",
         "Pickup_Shotgun",
         {300, 70, 30, 35},
         {30.0f, 0.9f, 14.0f, 6, 1, 48, 0.5f, 8, 5.0f, 1.0f, true, false, 0.0f, 0.0f},
         {"Shotgun Fire", "Shotgun Reload", "Shotgun Empty", "Shotgun Switch", "Shotgun Shell", ""},
         "Shotgun",
         {1.3f, 0, false}},
        {"MP5",
         "Pickup_MP5",
         {600, 30, 90, 55},
         {100.0f, 0.08f, 20.0f, 30, 30, 210, 1.8f, 1, 1.5f, 1.5f, false, false, 0.0f, 0.0f},
         {"MP5 Fire", "MP5 Reload", "MP5 Empty", "MP5 Switch", "Brass Shell", ""},
         "MP5",
         {1.5f, 0, false}},
        {"AK47",
         "Pickup_AK47",
         {1000, 45, 75, 60},
         {150.0f, 0.1f, 30.0f, 30, 30, 180, 2.2f, 1, 1.2f, 3.0f, false, false, 0.0f, 0.0f},
         {"AK47 Fire", "AK47 Reload", "AK47 Empty", "AK47 Switch", "Brass Shell", ""},
         "AK47",
         {2, 0, false}},
        {"M4",
         "Pickup_M4",
         {1500, 42, 80, 75},
         {200.0f, 0.09f, 26.0f, 30, 30, 180, 2.0f, 1, 0.8f, 2.5f, false, false, 0.0f, 0.0f},
         {"M4 Fire", "M4 Reload", "M4 Empty", "M4 Switch", "Brass Shell", ""},
         "M4",
         {2, 0, false}},
        {"Sniper",
         "Pickup_Sniper",
         {2500, 95, 15, 98},
         {400.0f, 1.2f, 100.0f, 5, 5, 40, 2.8f, 1, 0.0f, 6.0f, true, false, 0.0f, 0.0f},
         {"Sniper Fire", "Sniper Reload", "Sniper Empty", "Sniper Switch", "Sniper Shell", "Sniper Bolt"},
         "Sniper",
         {4, 8, true}},
        {"Frag Grenade",
         "Pickup_Grenade",
         {800, 100, 10, 30},
         {0.0f, 1.0f, 200.0f, 0, 0, 4, 0.0f, 0, 0.0f, 0.0f, true, true, 8.0f, 3.0f},
         {"Frag Grenade Fire", "", "", "Frag Grenade Switch", "", ""},
         "Frag Grenade",
         {1, 0, false}},
    }};

    static constexpr const WeaponEntry& at(int slot) { return kWeapons[static_cast<size_t>(slot)]; }
    static constexpr bool isSlot(int slot) { return slot >= 0 && slot < kCount; }
    /// The slot of the weapon of that name, or -1.
    static constexpr int slotNamed(std::string_view name) {
        for (int slot = 0; slot < kCount; ++slot) {
            if (at(slot).name == name) return slot;
        }
        return -1;
    }
};

namespace weapon_catalogue_checks {
constexpr bool namesAreUnique() {
    for (int a = 0; a < WeaponCatalogue::kCount; ++a) {
        if (WeaponCatalogue::slotNamed(WeaponCatalogue::at(a).name) != a) return false;
    }
    return true;
}
constexpr bool onlyTheGrenadeIsThrown() {
    for (int slot = 0; slot < WeaponCatalogue::kCount; ++slot) {
        if (WeaponCatalogue::at(slot).combat.isGrenade != (slot == WeaponCatalogue::kGrenadeSlot))
            return false;
    }
    return true;
}
static_assert(namesAreUnique(), "a weapon name is a preference key and an object name: one slot each");
static_assert(onlyTheGrenadeIsThrown(), "the grenade button throws the grenade slot's weapon");
static_assert(WeaponCatalogue::at(WeaponCatalogue::kStarterSlot).store.price == 0,
              "the starter weapon is given");
static_assert(WeaponCatalogue::at(WeaponCatalogue::kSniperSlot).name == "Sniper");
}  // namespace weapon_catalogue_checks
