#pragma once
#include <array>
#include <string_view>

/// The seven weapon slots of the store, the vaults and the player's weapon order. Each name is
/// also the preference key of the weapon's owned flag, the object name of the weapon and the
/// value saved under "CurrentWeapon".
struct WeaponSlots {
    static constexpr std::array<std::string_view, 7> kNames = {
        "M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper", "Frag Grenade",
    };
    static constexpr int kCount = static_cast<int>(kNames.size());
};
