#include "game/menu/main_menue.h"

#include "engine/prefs/prefs.h"

engine::Handle<MainMenue> MainMenue::instance_;

MainMenue* MainMenue::instance() {
    return instance_.get();
}

void MainMenue::describe(engine::OperationTable& ops) {
    ops.add("CoinsTextFunc", &MainMenue::CoinsTextFunc);
}

void MainMenue::onWake() {
    if (!instance_) instance_ = this;
}

void MainMenue::CoinsTextFunc() {
    // The coin texts come with the menu's panels; the saved balance is what must not wait.
    engine::Prefs::setInt("PlayerCoins", Coins);
}
