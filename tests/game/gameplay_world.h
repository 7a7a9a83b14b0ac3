#pragma once
#include <any>
#include <utility>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/game_world.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"

namespace gametest {

/// The game world with the real gameplay scene in it, as a run enters a level: an empty menu
/// scene at build index 0 and the gameplay scene at 1.
class GameplayWorld : public GameWorld {
public:
    /// Saves `level` as the menu's choice and loads the gameplay scene at once; false when the
    /// load fails. No frame has run yet: the briefing comes up with the first.
    bool load(int level, GameplayScene::Settings settings = {}) {
        engine::Prefs::setInt("SelectLevel", level);
        rt.addScene({"Main Menue", nullptr, [](engine::Runtime&, std::any&) {}});
        rt.addScene(GameplayScene::builder(std::move(settings)));
        return rt.loadSceneNow(1);
    }
    /// Presses the briefing's "Play" button, as the player does to start the countdown; false
    /// when there is no briefing to confirm.
    bool confirmBriefing() {
        engine::Entity* canvas = rt.find("Panels Canvas");
        engine::Transform* play = canvas ? canvas->transform().find("Mission Briefing/Play Button") : nullptr;
        auto* button = play ? play->entity().getComponent<engine::Button>() : nullptr;
        return button && button->press();
    }
    FPSPlayer& player() { return *rt.find("FPS Player")->getComponent<FPSPlayer>(); }
};

}  // namespace gametest
