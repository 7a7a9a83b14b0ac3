/*
 * Routes each SDL event to the input state, the UI or both, after translating its codes through
 * fixed tables and ranges and its position into drawable pixels. setScreen has to be called when
 * the window or drawable size changes, since mouse and finger positions both depend on it. Mouse
 * buttons and fingers take separate paths but share one rule: where a press begins decides whether
 * the game hears of it, up to and including its release. Codes without an engine counterpart are
 * dropped.
 */
#include "engine/platform/sdl_event_mapper.h"

#include <SDL2/SDL.h>

#include <array>
#include <utility>

#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Several scancodes may share one key, as Return and the keypad's Enter do. Letters, digits and
// function keys are absent because keyFor computes them from their ranges.
constexpr std::pair<SDL_Scancode, Key> kKeys[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},   {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Return},   {SDL_SCANCODE_KP_ENTER, Key::Return}, {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift}, {SDL_SCANCODE_LCTRL, Key::LeftCtrl}, {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},    {SDL_SCANCODE_RALT, Key::RightAlt},  {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},       {SDL_SCANCODE_LEFT, Key::Left},      {SDL_SCANCODE_RIGHT, Key::Right},
};

constexpr std::pair<Uint8, MouseButton> kMouseButtons[] = {
    {SDL_BUTTON_LEFT, MouseButton::Left}, {SDL_BUTTON_RIGHT, MouseButton::Right}, {SDL_BUTTON_MIDDLE, MouseButton::Middle}};

constexpr std::pair<SDL_GameControllerButton, GamepadButton> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
};

struct PadAxis {
    SDL_GameControllerAxis sdl;
    GamepadAxis axis;
    float sign;  // SDL's sticks report down as positive; ours read up as positive
};
constexpr PadAxis kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX, 1},   {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY, -1},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX, 1}, {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY, -1},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger, 1},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger, 1},
};

std::optional<MouseButton> mouseButtonFor(Uint8 b) {
    for (auto [sdl, button] : kMouseButtons) {
        if (sdl == b) return button;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Key> SdlEventMapper::keyFor(int scancode) {
    // Relies on the letters of Key standing in the same unbroken order as SDL's: C is
    // SDL_SCANCODE_A + 2 and becomes Key::A + 2. The ranges for 1 to 9 and F1 to F12 below need
    // the same of their keys.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + scancode - SDL_SCANCODE_A);
    }
    // SDL numbers the digit row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) return Key::Digit0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + scancode - SDL_SCANCODE_F1);
    }
    for (auto [sdl, key] : kKeys) {
        if (sdl == scancode) return key;
    }
    return std::nullopt;
}

std::optional<GamepadButton> SdlEventMapper::gamepadButtonFor(int sdlButton) {
    for (auto [sdl, button] : kPadButtons) {
        if (sdl == sdlButton) return button;
    }
    return std::nullopt;
}

void SdlEventMapper::setScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A window of 1280 by 720 with a drawable of 2560 by 1440 gives a scale of 2, so a mouse at
    // (100, 50) lands on pixel (200, 100). A window size of zero gives a scale of 1 instead of a
    // division by zero.
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
    drawableWidth_ = static_cast<float>(drawableWidth);
    drawableHeight_ = static_cast<float>(drawableHeight);
}

void SdlEventMapper::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The repeats SDL sends while a key is held are not new presses, so they stop here.
            if (e.key.repeat) break;
            if (auto key = keyFor(e.key.keysym.scancode)) {
                e.type == SDL_KEYDOWN ? devices_.pressKey(*key) : devices_.releaseKey(*key);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(e, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION: {
            const Vector2 at = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The relative movement can go through toPixels as well, because that only scales and
            // adds no offset.
            devices_.moveMouse(at, toPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
            // The UI follows the mouse only while the left button is held; plain hovering reaches
            // just the input state.
            if (ui_ && (e.motion.state & SDL_BUTTON_LMASK)) ui_->pointerMove(kMousePointer, at);
            break;
        }
        case SDL_MOUSEWHEEL:
            // SDL marks a reversed wheel as flipped and leaves undoing it to the reader: a y of -1
            // then counts as 1.
            devices_.scrollMouse(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, the number openController needs; in the
            // other controller events it is an instance id.
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = gamepadButtonFor(e.cbutton.button)) {
                e.type == SDL_CONTROLLERBUTTONDOWN ? devices_.pressGamepadButton(*b) : devices_.releaseGamepadButton(*b);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            for (const PadAxis& a : kPadAxes) {
                // A stick pulled fully down reports 32767 and becomes -1 through its sign; a fully
                // pressed trigger reports the same and becomes 1.
                if (a.sdl == e.caxis.axis) devices_.setGamepadAxis(a.axis, a.sign * static_cast<float>(e.caxis.value) / 32767.0f);
            }
            break;
        case SDL_WINDOWEVENT:
            // A key or button let go while another window has the focus may send no event here, so
            // it would otherwise stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) devices_.releaseAll();
            break;
        default:
            break;
    }
}

void SdlEventMapper::handleMouseButton(const SDL_Event& e, bool down) {
    const auto button = mouseButtonFor(e.button.button);
    // The mouse's side buttons have no entry in kMouseButtons and end here.
    if (!button) return;
    const Vector2 at = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    const uint32_t bit = 1u << static_cast<unsigned>(*button);
    // Only the left button acts as a UI pointer. The UI hears its release wherever that happens,
    // so a press begun on a control can end outside it.
    if (*button == MouseButton::Left && ui_) down ? ui_->pointerDown(kMousePointer, at) : ui_->pointerUp(kMousePointer, at);
    if (down && ui_ && ui_->raycast(at)) {
        uiHeldButtons_ |= bit;
        return;
    }
    // The bit set at the press decides, not the place of the release: press on a panel, drag off
    // it and let go, and the game sees neither. A release without the bit goes to the game even
    // over the UI, so a press it saw does not stay held.
    if (!down && (uiHeldButtons_ & bit)) {
        uiHeldButtons_ &= ~bit;
        return;
    }
    down ? devices_.pressMouseButton(*button) : devices_.releaseMouseButton(*button);
}

void SdlEventMapper::handleFinger(const SDL_Event& e) {
    // Fingers come in 0..1 of the touch surface: the screen on phones.
    const Vector2 at{e.tfinger.x * drawableWidth_, e.tfinger.y * drawableHeight_};
    const int id = static_cast<int>(e.tfinger.fingerId);
    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
    if (phase == TouchPhase::Began && ui_ && ui_->raycast(at)) uiFingers_.insert(id);
    // Read before the erase below, so the lift of a finger that began on the UI is still kept from
    // the input state. The erase then lets a later touch with the same id start afresh.
    const bool onUi = uiFingers_.contains(id);
    if (phase == TouchPhase::Ended) uiFingers_.erase(id);
    if (!onUi) devices_.feedTouch(id, at, phase);
    if (!ui_) return;
    // The UI gets fingers that began outside it too; only the input state is filtered by where the
    // touch started.
    if (phase == TouchPhase::Began) ui_->pointerDown(id, at);
    if (phase == TouchPhase::Moved) ui_->pointerMove(id, at);
    if (phase == TouchPhase::Ended) ui_->pointerUp(id, at);
}

// SDL sends button and axis events only for controllers that have been opened. A joystick for
// which SDL has no controller mapping is passed over.
void SdlEventMapper::openController(int deviceIndex) {
    // The controller stays open for the run; SDL closes it at shutdown.
    if (SDL_IsGameController(deviceIndex)) SDL_GameControllerOpen(deviceIndex);
}

}  // namespace engine
