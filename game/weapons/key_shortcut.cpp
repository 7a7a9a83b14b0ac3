#include "game/weapons/key_shortcut.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

void KeyShortcut::onFrame() {
    auto* input = runtime().getSystem<engine::InputSystem>();
    if (!input || !input->virtualInput().getButtonDown(inputName)) return;
    // Under a panel the button is out of reach for a finger, so for the key too.
    if (auto* ui = runtime().getSystem<engine::UiSystem>(); ui && ui->viewCovered()) return;
    if (auto* button = entity().getComponent<engine::Button>()) button->press();
}
