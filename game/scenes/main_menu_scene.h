#pragma once
#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/core/math/vector3.h"
#include "engine/core/scene_builder.h"
#include "game/ads/ad_settings.h"
#include "game/data/weapon_catalogue.h"
#include "game/scenes/menu_links.h"

namespace engine {
class Entity;
class Runtime;
}  // namespace engine

/// The main-menu scene (build index 0, "Main Menue"): the menu component with every panel laid
/// out for a phone held sideways (1280 x 720 reference), the store's turntable with the seven
/// weapon models, the menu's music and effects sources and the ad manager.
class MainMenuScene {
  public:
    static constexpr std::string_view kName = "Main Menue";
    /// The store's damage read-out: the hit points one shot takes as the weapon deals them, every
    /// pellet landing (the pistol's 34); a thrown grenade fires no pellets, its one blast takes
    /// its damage (200).
    static float shownDamage(const WeaponEntry& w) {
        return w.combat.damage * static_cast<float>(std::max(w.combat.projectileCount, 1));
    }


    struct Settings {
        AdSettings ads;
        MenuLinks links;
        /// Gives each turntable model (an entity named after its weapon) what draws it; the
        /// window's renderer plugs in here. None headless.
        std::function<void(engine::Entity& model)> dressWeaponModel;
        /// Adds what the scene is seen through (camera, light) at the end of its build; the
        /// window plugs in MenuDressing::dress. None headless.
        std::function<void(engine::Runtime&)> dress;
        /// The folder of the level files the level select checks; empty: the game's own.
        std::string levelFolder;
    };

    /// The scene's build-list entry: prepare synthesises the menu's music and click and reads
    /// the level files (worker thread), build creates the scene, its level select marking each
    /// level whose file is faulty as unavailable.
    static engine::SceneBuilder builder(Settings settings);
};
