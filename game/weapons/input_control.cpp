#include "game/weapons/input_control.h"

#include <array>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "game/level/extra_work.h"
#include "game/weapons/firing_rules.h"
#include "game/wildlife/dear_controller_script.h"

namespace {

using engine::GamepadButton;
using engine::Key;
using engine::MouseButton;

enum class Read { Held, Pressed };

struct ButtonMapping {
    const char* name;
    Read read;
    bool InputControl::*flag;
};

struct AxisMapping {
    const char* name;
    float InputControl::*value;
};

// "Fire" is read by the fire handling below, not here.
const std::array kButtons{
    ButtonMapping{"Fire2", Read::Held, &InputControl::zoomHold},
    ButtonMapping{"Reload", Read::Pressed, &InputControl::reloadPress},
    ButtonMapping{"Fire Mode", Read::Pressed, &InputControl::fireModePress},
    ButtonMapping{"Grenade", Read::Held, &InputControl::grenadeHold},
    ButtonMapping{"Use", Read::Held, &InputControl::useHold},
    ButtonMapping{"Menu", Read::Pressed, &InputControl::menuPress},
    ButtonMapping{"Pause", Read::Pressed, &InputControl::pausePress},
    ButtonMapping{"Bullet Time", Read::Pressed, &InputControl::bulletTimePress},
    ButtonMapping{"Toggle Camera", Read::Pressed, &InputControl::toggleCameraDown},
    ButtonMapping{"Toggle Camera", Read::Held, &InputControl::toggleCameraHold},
    ButtonMapping{"Jump", Read::Held, &InputControl::jumpHold},
    ButtonMapping{"Crouch", Read::Held, &InputControl::crouchHold},
    ButtonMapping{"Prone", Read::Held, &InputControl::proneHold},
    ButtonMapping{"Sprint", Read::Held, &InputControl::sprintHold},
    ButtonMapping{"Lean Left", Read::Held, &InputControl::leanLeftHold},
    ButtonMapping{"Lean Right", Read::Held, &InputControl::leanRightHold},
};

const std::array kAxes{
    AxisMapping{"Horizontal", &InputControl::moveX},
    AxisMapping{"Vertical", &InputControl::moveY},
    AxisMapping{"Mouse X", &InputControl::lookX},
    AxisMapping{"Mouse Y", &InputControl::lookY},
};

// The player's buttons the engine does not name by itself, with their desktop and gamepad
// keys; on the phone the on-screen controls press the same names. Desktop: E use, G grenade,
// C camera, Shift sprint, Space jump (the engine's "Jump"), right mouse button zoom ("Fire2").
// Escape is the device back key, which the game reads for its own pause panel, so the
// framework's pause input stays on P.
const std::array kPlayerButtons{
    engine::ButtonBinding{"Reload", {Key::R}, {}, {GamepadButton::X}},
    engine::ButtonBinding{"Fire Mode", {Key::B}, {}, {GamepadButton::DpadUp}},
    engine::ButtonBinding{"Grenade", {Key::G}, {}, {GamepadButton::DpadRight}},
    engine::ButtonBinding{"Use", {Key::E}, {}, {GamepadButton::Y}},
    engine::ButtonBinding{"Menu", {Key::Tab}, {}, {GamepadButton::Back}},
    engine::ButtonBinding{"Pause", {Key::P}, {}, {GamepadButton::Start}},
    engine::ButtonBinding{"Bullet Time", {Key::T}, {}, {GamepadButton::LeftStick}},
    engine::ButtonBinding{"Toggle Camera", {Key::C}, {}, {GamepadButton::DpadDown}},
    engine::ButtonBinding{"Crouch", {Key::X}, {}, {GamepadButton::B}},
    engine::ButtonBinding{"Prone", {Key::Z}, {}, {}},
    engine::ButtonBinding{"Sprint", {Key::LeftShift, Key::RightShift}, {}, {GamepadButton::RightStick}},
    engine::ButtonBinding{"Lean Left", {Key::Q}, {}, {}},
    engine::ButtonBinding{"Lean Right", {Key::F}, {}, {}},
};

// A trigger resting a little off zero is not a pull.
constexpr float kTriggerPull = 0.1f;

// A player carrying the forbidden tag who fires by hand loses this many seconds later.
constexpr float kForbiddenFireLoseDelay = 2.5f;
// The startled herd is calmed again this many seconds later.
constexpr float kHerdRelaxDelay = 10;

engine::VirtualInput* virtualInput(engine::Runtime& runtime) {
    auto* system = runtime.getSystem<engine::InputSystem>();
    return system ? &system->virtualInput() : nullptr;
}

}  // namespace

const InputControl::ManualFireAction InputControl::kManualFireActions[] = {
    {ManualFireRule::LoseForOwnForbiddenTag, &InputControl::loseForOwnForbiddenTag},
    {ManualFireRule::StartleFiveNearStags, &InputControl::startleNearFirstFiveStags},
    {ManualFireRule::StartleSevenNearStags, &InputControl::startleNearSevenStags},
    {ManualFireRule::StartleHerdOnce, &InputControl::startleHerdOnce},
};

void InputControl::describe(engine::OperationTable& ops) {
    ops.add("relaxnow", &InputControl::relaxnow);
}

void InputControl::onWake() {
    engine::VirtualInput* input = virtualInput(runtime());
    if (!input) {
        engine::Log::error("InputControl on '" + entity().name() +
                           "': the runtime has no InputSystem, so the player cannot be controlled");
        return;
    }
    for (const engine::ButtonBinding& b : kPlayerButtons) input->defineButton(b);
}

void InputControl::onFrame() {
    engine::VirtualInput* input = virtualInput(runtime());
    if (!input || !FPSPlayerComponent || FPSPlayerComponent->restarting) {
        rest();
        return;
    }
    readInput(*input);
}

void InputControl::readInput(const engine::VirtualInput& input) {
    for (const ButtonMapping& m : kButtons) {
        this->*m.flag = m.read == Read::Held ? input.getButton(m.name) : input.getButtonDown(m.name);
    }
    for (const AxisMapping& m : kAxes) this->*m.value = input.getAxis(m.name);
    readFire(input);
}

void InputControl::readFire(const engine::VirtualInput& input) {
    const bool pressed = input.getButton("Fire") || input.getAxis("Xbox R Trigger") > kTriggerPull;
    // Under automatic firing the aim ray owns fireHold, and the grenade sequence owns it while
    // the grenade is in hand.
    if (!fireByHand()) return;
    if (!isGrenadePickup(CurrentWeapon.get())) fireHold = pressed;
    if (pressed) applyManualFireRules();
}

void InputControl::rest() {
    for (const ButtonMapping& m : kButtons) this->*m.flag = false;
    for (const AxisMapping& m : kAxes) this->*m.value = 0.0f;
    // A ray-fired weapon keeps firing at what it aims at; everything else lets go.
    const bool rayOwnsFire =
        AutomaticFiring && !isBowPickup(CurrentWeapon.get()) && !isGrenadePickup(CurrentWeapon.get());
    if (!rayOwnsFire) fireHold = false;
}

bool InputControl::fireByHand() const {
    return !AutomaticFiring || isBowPickup(CurrentWeapon.get());
}

void InputControl::applyManualFireRules() {
    // Each action reads the running level's rule anew: one that fires once changes `LevelNo`.
    for (const ManualFireAction& action : kManualFireActions) {
        if (levelRules(runningLevelNo(runtime())).manualFire == action.rule) (this->*action.apply)();
    }
}

void InputControl::loseForOwnForbiddenTag() {
    if (entity().compareTag("Not Flesh") && FPSPlayerComponent)
        FPSPlayerComponent->invoke("GameOverFunc", kForbiddenFireLoseDelay);
}

void InputControl::startleNearFirstFiveStags() {
    startleStags(runtime(), 5, true);
}

void InputControl::startleNearSevenStags() {
    startleStags(runtime(), 7, true);
}

void InputControl::startleHerdOnce() {
    DearControllerScript* first = firstFleshDeer(runtime());
    if (!first || !isNear(*first)) return;
    startleHerd(runtime());
    invoke("relaxnow", kHerdRelaxDelay);
    ExtraWork::running(runtime())->LevelNo = kSpentLevelNo;
}

void InputControl::relaxnow() {
    calmHerd(runtime());
}
