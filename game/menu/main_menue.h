#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"

/// The main menu. So far only its coin balance, which rewarded videos pay into; the panels,
/// the store and the level selection grow here.
class MainMenue : public engine::Behavior {
  public:
    /// The balance as the menu holds it; saved under "PlayerCoins".
    int Coins = 200;

    /// The level number of the running level, for the level timer; set by the level set-up.
    /// Process-wide, 1 until first written.
    static inline int LevelNo = 1;

    /// The live menu component, or nullptr (one destroyed with its scene counts as none).
    static MainMenue* instance();

    static void describe(engine::OperationTable& ops);
    void onWake() override;

    /// Shows and saves the balance.
    void CoinsTextFunc();

  private:
    static engine::Handle<MainMenue> instance_;
};
