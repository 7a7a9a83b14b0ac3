#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"

namespace fw {

class FPSPlayerBase;

/// The framework's in-game menu on the main camera's parent. The player's menu input enables
/// and disables it (and pauses the game itself); while enabled its panel is shown. The entries
/// are operations by name for the panel's buttons.
class PauseMenu : public engine::Behavior {
public:
    /// The panel shown while the menu is enabled (scene).
    engine::Handle<engine::Entity> menuPanel;
    /// Found on the object tagged "Player" when not set by the scene.
    engine::Handle<FPSPlayerBase> FPSPlayerComponent;
    /// Hunger and thirst changes of the menu's eat and drink entries (negative: less hungry).
    float eatAmount = -25;
    float drinkAmount = -25;

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    void onEnable() override;
    void onDisable() override;

    /// The restart entry: the level carries on behind the player's restart fade.
    void RestartMap();
    void Eat();
    void Drink();

private:
    FPSPlayerBase* player();
    void showPanel(bool on);
};

}  // namespace fw
