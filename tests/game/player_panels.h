#pragma once
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/player/fps_player.h"

namespace gametest {

/// What the player's status half shows, as stand-ins: the game-over, mission-complete, pause and
/// settings panels (hidden objects) and the coins text.
inline void addPlayerPanels(engine::Runtime& rt, FPSPlayer& p) {
    for (auto* panel : {&p.GameOverPanelInstace, &p.MissionCompletePanel, &p.PausePanel, &p.SettingPanel}) {
        engine::Entity& e = rt.createEntity("Panel");
        e.setActive(false);
        *panel = &e;
    }
    p.PlayerCoinsText = &rt.createEntity("Coins").addComponent<engine::Text>();
}

}  // namespace gametest
