#pragma once
#include <array>
#include <string_view>

#include "game/data/weapon_catalogue.h"

/// The kind of value a preference key holds.
enum class PreferenceType { Int, Float, String };

/// One key of the preference store.
struct PreferenceKey {
    std::string_view name;
    PreferenceType type;
    /// What a read returns before the first write: the store's own default (0, 0.0, "") unless
    /// the readers pass another. Strings are always read as empty.
    float absent = 0;
};

namespace preference_keys_detail {
inline constexpr std::array<PreferenceKey, 13> kFixed{{
    {"SelectLevel", PreferenceType::Int},
    {"LevelCompletes", PreferenceType::Int},
    {"PlayerCoins", PreferenceType::Int},
    {"CurrentWeapon", PreferenceType::String},
    {"AutomaticFiringbool", PreferenceType::Int, 1},
    {"MusicValue", PreferenceType::Float},
    {"SoundValue", PreferenceType::Float},
    {"GameSensitivityFinal", PreferenceType::Float},
    {"DelayTime", PreferenceType::Float},
    {"PlaymodeStore", PreferenceType::Int},
    {"CountVantorVideo", PreferenceType::Int},
    {"TiltAiming", PreferenceType::Int},
    // The picture's quality step (QualityCatalogue); -1: never chosen, the device's start step.
    {"Quality", PreferenceType::Int, -1},
}};
inline constexpr size_t kCount = kFixed.size() + WeaponCatalogue::kCount;

// The fixed keys, then each weapon's owned flag (1 owned, 0 not), saved under its name.
constexpr std::array<PreferenceKey, kCount> allKeys() {
    std::array<PreferenceKey, kCount> keys{};
    size_t i = 0;
    for (const PreferenceKey& k : kFixed) keys[i++] = k;
    for (const WeaponEntry& w : WeaponCatalogue::kWeapons) keys[i++] = {w.name, PreferenceType::Int};
    return keys;
}
}  // namespace preference_keys_detail

/// Every key the game keeps between runs, with its type and what a read of it returns before the
/// first write. The readers and writers name the keys at their call sites; a test holds every
/// such call to this table (key known, type right, a passed default equal to `absent`).
struct PreferenceKeys {
    static constexpr std::array<PreferenceKey, preference_keys_detail::kCount> kAll = preference_keys_detail::allKeys();

    /// Keys whose writes the player is shown as progress (coins, a level's completion and the
    /// level it unlocks, the weapon in hand, rewarded videos paid) and each weapon's owned flag:
    /// committed before the frame that shows them. The rest (settings, the rewarded video's
    /// countdown, written every frame) are saved in the store's batches.
    static constexpr std::string_view kShownProgress[] = {"PlayerCoins", "LevelCompletes", "SelectLevel",
                                                          "CurrentWeapon", "CountVantorVideo"};

    /// The key of that name, or null.
    static constexpr const PreferenceKey* find(std::string_view name) {
        for (const PreferenceKey& k : kAll) {
            if (k.name == name) return &k;
        }
        return nullptr;
    }
};

namespace preference_key_checks {
constexpr bool namesAreUnique() {
    for (size_t a = 0; a < PreferenceKeys::kAll.size(); ++a) {
        if (PreferenceKeys::find(PreferenceKeys::kAll[a].name) != &PreferenceKeys::kAll[a]) return false;
    }
    return true;
}
static_assert(namesAreUnique(), "a weapon name must not collide with another preference key");
}  // namespace preference_key_checks
