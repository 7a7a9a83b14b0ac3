#pragma once
#include <vector>

#include "engine/core/object.h"
#include "framework/player/fps_player_base.h"

/// The player as the folders below game/player see it: the running level's counts, the coins on
/// screen, the pause flag and the vault's equip buttons, which they read, and the level's two
/// ends, which they call. The game's player derives from it, as it does from the framework's
/// base, so the animals, the level's clock and the weapons never see the player's class.
class HuntStanding : public fw::FPSPlayerBase {
  public:
    /// Remaining count by level index; the running level's entry starts as its target.
    std::vector<int> TotalEnemies;
    /// Target by level index: counted kills that complete the level.
    std::vector<int> currentEnemies;
    int PlayerCoins = 0;
    bool paused = false;
    /// The vault's equip buttons by weapon slot; their image colour marks the chosen weapon.
    std::vector<engine::Handle<engine::Entity>> EquipeButtons;

    /// The level is won: the mission-complete panel, the payment and the saved progress.
    virtual void MissionCompleteFunc() = 0;
    /// The level is lost: the game-over panel.
    virtual void GameOverFunc() = 0;
};
