/*
 * Ties the panel's visibility to the component's enabled state and passes the menu entries on to
 * the player. Each entry goes through player(), which looks the player up on first need and keeps
 * the handle.
 */
#include "framework/hud/pause_menu.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/player/fps_player_base.h"

namespace fw {

void PauseMenu::describe(engine::OperationTable& ops) {
    ops.add("RestartMap", &PauseMenu::RestartMap);
    ops.add("Eat", &PauseMenu::Eat);
    ops.add("Drink", &PauseMenu::Drink);
}

void PauseMenu::onWake() {
    // The player enables the menu on its menu input; it starts hidden.
    setEnabled(false);
    // Hidden directly too, so the panel does not depend on the line above leading to onDisable.
    showPanel(false);
}

void PauseMenu::onEnable() {
    showPanel(true);
}
void PauseMenu::onDisable() {
    showPanel(false);
}

void PauseMenu::showPanel(bool on) {
    if (menuPanel) menuPanel->setActive(on);
}

FPSPlayerBase* PauseMenu::player() {
    // Searched again while the handle is empty; if that fails, the entry logs an error and does
    // nothing.
    if (!FPSPlayerComponent) {
        if (engine::Entity* e = runtime().findWithTag("Player"))
            FPSPlayerComponent = e->getComponent<FPSPlayerBase>();
    }
    if (!FPSPlayerComponent) engine::Log::error("'" + entity().name() + "': PauseMenu finds no player");
    return FPSPlayerComponent.get();
}

void PauseMenu::RestartMap() {
    if (FPSPlayerBase* p = player()) p->RestartMap();
}

void PauseMenu::Eat() {
    if (FPSPlayerBase* p = player()) p->UpdateHunger(eatAmount);
}

void PauseMenu::Drink() {
    if (FPSPlayerBase* p = player()) p->UpdateThirst(drinkAmount);
}

}  // namespace fw
