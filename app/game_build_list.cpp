/*
 * Turns the command line into the settings of the menu and gameplay scenes, registers both with
 * the runtime and picks the one to start in. The caller makes the ad settings first and passes
 * them to add, which copies them into both scenes; firstScene looks names up in the runtime, so it
 * needs add to have run.
 */
#include "app/game_build_list.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/scenes/gameplay_dressing.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/main_menu_scene.h"
#include "game/scenes/menu_dressing.h"
#include "game/scenes/menu_links.h"

AdSettings GameBuildList::adSettings(const AppOptions& options) {
    AdSettings ads = options.adSettings.empty() ? AdSettings{} : AdSettings::load(options.adSettings);
    // The option's mode replaces the one from the settings file; a name that modeNamed does not
    // know falls back to Sim.
    ads.mode = AdSettings::modeNamed(options.ads).value_or(AdSettings::Mode::Sim);
    return ads;
}

void GameBuildList::add(engine::Runtime& runtime, const AppOptions& options, const AdSettings& ads,
                        bool dressed) {
    MainMenuScene::Settings menu;
    menu.ads = ads;
    if (!options.menuLinks.empty()) menu.links = MenuLinks::load(options.menuLinks);
    GameplayScene::Settings gameplay;
    gameplay.ads = ads;
    gameplay.npcGizmos = options.npcGizmos;
    if (dressed) {
        menu.dress = MenuDressing::dress;
        menu.dressWeaponModel = MenuDressing::dressWeaponModel;
        gameplay.dress = GameplayDressing::with({.grass = !options.noGrass});
    }
    // The order fixes the build indices: kGameplayIndex (1) relies on the menu being added first.
    runtime.addScene(MainMenuScene::builder(std::move(menu)));
    runtime.addScene(GameplayScene::builder(std::move(gameplay)));
}

int GameBuildList::firstScene(engine::Runtime& runtime, const AppOptions& options, int otherwise) {
    // Saved before the scene name is looked at, so a level given together with a scene name is
    // stored too.
    if (options.level) engine::Prefs::setInt("SelectLevel", *options.level);
    if (!options.scene.empty()) {
        const int index = runtime.sceneIndex(options.scene);
        if (index < 0) engine::Log::error("no scene named \"" + options.scene + "\"");
        return index;
    }
    return options.level ? kGameplayIndex : otherwise;
}
