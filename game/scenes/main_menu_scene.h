#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "engine/core/math/vector3.h"
#include "engine/core/scene_builder.h"
#include "game/ads/ad_settings.h"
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

    /// A weapon as the store sells it: price in coins and the figures it shows.
    struct StoreWeapon {
        std::string_view name;
        int price;
        float damage, speed, accuracy;
    };
    /// In slot order. A weapon every other level or so: a first completion pays 300 and every
    /// kill 10, so the shotgun is in reach after the first level and the sniper, the dearest,
    /// about when the head-shot levels come.
    static constexpr std::array<StoreWeapon, 7> kStoreWeapons = {{
        {"M1911", 0, 25, 45, 60},
        {"Shotgun", 300, 70, 30, 35},
        {"MP5", 600, 30, 90, 55},
        {"AK47", 1000, 45, 75, 60},
        {"M4", 1500, 42, 80, 75},
        {"Sniper", 2500, 95, 15, 98},
        {"Frag Grenade", 800, 100, 10, 30},
    }};
    static constexpr int kLevelCount = 17;

    struct Settings {
        AdSettings ads;
        MenuLinks links;
        /// Gives each turntable model (an entity named after its weapon) what draws it; the
        /// window's renderer plugs in here. None headless.
        std::function<void(engine::Entity& model)> dressWeaponModel;
        /// Adds what the scene is seen through (camera, light) at the end of its build; the
        /// window plugs in MenuDressing::dress. None headless.
        std::function<void(engine::Runtime&)> dress;
    };

    /// The scene's build-list entry: prepare synthesises the menu's music and click (worker
    /// thread), build creates the scene.
    static engine::SceneBuilder builder(Settings settings);
};
