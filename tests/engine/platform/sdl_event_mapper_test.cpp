/*
 * Drives the whole input path of a window with hand-made SDL events. An event goes through
 * SdlEventMapper into the device state and the UI; stepping the runtime then lets the input, touch
 * control and UI systems turn it into named buttons, axes and clicks on bound handlers. Feeding
 * alone changes no named input, so the tests feed first, step a frame, and only then look.
 * Positions start in three different units: mouse events in window units, fingers as fractions of
 * the window, and the UI and touch controls in drawable pixels. Several tests exist to prove that
 * these meet at the same spot.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/input/touch_controls.h"
#include "engine/platform/sdl_event_mapper.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Leaves key.state at zero even for a key going down, so tests built on this rely on the event
// type alone to tell a press from a release.
SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The position and the movement are given separately and are not checked against each other. As in
// SDL, y grows downwards, so a negative dy is a move up. The buttons argument is a mask of those
// held during the move.
SDL_Event mouseMotion(int x, int y, int dx, int dy, Uint32 buttons = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = buttons;
    return e;
}

// x and y are fractions of the window from 0 to 1, so callers divide a pixel position by the
// screen size first.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The value uses SDL's signed 16-bit range; pushing a stick up gives negative values.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// The receiving end of the UI bindings: it counts clicks and keeps the last volume. The volume
// starts at -1, which no slider check here expects, so a binding that never fired would show.
class Clicks : public Behavior {
public:
    int clicks = 0;
    float volume = -1;
    static void describe(OperationTable& ops) {
        // Bindings find a method by this string, so it must match the name given to Binding in the
        // tests.
        ops.add("Click", &Clicks::Click);
        ops.add("Volume", &Clicks::Volume);
    }
    void Click() { ++clicks; }
    void Volume(float v) { volume = v; }
};

// A game's frame with the window's input path: devices, named inputs, touch controls, UI.
class WindowInput : public ::testing::Test {
protected:
    // The order matters. The touch controls and the mapper are built on the devices inside
    // InputSystem, so that system comes first, and the mapper also needs the UI. The screen size
    // is set once all three receivers exist, because screen() writes to each of them.
    WindowInput() {
        auto& in = runtime.addSystem(std::make_unique<InputSystem>());
        input = &in;
        TouchControls::bindDesktopKeys(in.virtualInput());
        touch = &runtime.addSystem(std::make_unique<TouchControls>(in.devices(), in.virtualInput()));
        ui = &runtime.addSystem(std::make_unique<UiSystem>(runtime));
        mapper = std::make_unique<SdlEventMapper>(in.devices(), ui);
        screen(1280, 720, 1280, 720);
        handler = &runtime.createEntity("Menu").addComponent<Clicks>();
    }
    // w and h are the window's size in the units of mouse events, dw and dh its size in drawable
    // pixels. The mapper needs both to convert between them; the UI and the touch controls work in
    // pixels only. Changing one receiver without the others would make presses miss.
    void screen(int w, int h, int dw, int dh) {
        mapper->setScreen(w, h, dw, dh);
        ui->setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
        touch->setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
    }
    void feed(const SDL_Event& e) { mapper->handle(e); }
    // One sixtieth of a second. A button's down or up lasts a single step, so how often this is
    // called is part of what a test checks.
    void frame() { runtime.step(1.0f / 60.0f); }
    const VirtualInput& named() const { return input->virtualInput(); }

    // A 200 x 80 unit button whose centre sits 300 units right of the canvas centre.
    Button& addButton() {
        Entity& canvas = runtime.createEntity("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        Entity& b = runtime.createEntity("Button", &canvas.transform());
        b.addComponentWith<RectTransform>([](RectTransform& r) {
            // With the 720-unit-high canvas on a 1280 x 720 screen, this puts the centre at 640 +
            // 300 = 940 across and 360 down, the point used by several tests.
            r.anchoredPosition = {300, 0};
            r.sizeDelta = {200, 80};
        });
        b.addComponent<Image>();
        Button& button = b.addComponent<Button>();
        button.onClick = {Binding{handler, "Click"}};
        return button;
    }

    // Steps a frame after each half, so the press and the release are seen in different frames. A
    // test of both within one frame must feed the events itself.
    void click(int x, int y) {
        feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        frame();
        feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
        frame();
    }

    // Declared first and so destroyed last: the mapper below refers to systems that the runtime
    // owns, and goes before them.
    Runtime runtime;
    // This and the other raw pointers are views of objects owned by the runtime; none is deleted
    // here.
    InputSystem* input = nullptr;
    TouchControls* touch = nullptr;
    UiSystem* ui = nullptr;
    std::unique_ptr<SdlEventMapper> mapper;
    Clicks* handler = nullptr;
};

TEST(SdlKeys, MapOntoEngineKeysWithTheBackKeyAsEscape) {
    struct Case {
        SDL_Scancode sdl;
        Key key;
    };
    // The mapping is not one to one: the back key and Escape share a key, and the keypad's Enter
    // counts as Return.
    const Case cases[] = {
        {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Digit1},     {SDL_SCANCODE_0, Key::Digit0},      {SDL_SCANCODE_F3, Key::F3},
        {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_SPACE, Key::Space},  {SDL_SCANCODE_KP_ENTER, Key::Return},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlEventMapper::keyFor(c.sdl), c.key) << SDL_GetScancodeName(c.sdl);
    }
    // A key the engine has no use for gives an empty result, not some default key.
    EXPECT_FALSE(SdlEventMapper::keyFor(SDL_SCANCODE_PRINTSCREEN).has_value());
}

TEST_F(WindowInput, DesktopKeysAndButtonsHoldTheNamedButtons) {
    struct Case {
        SDL_Scancode key;
        const char* name;
    };
    const Case cases[] = {{SDL_SCANCODE_SPACE, "Jump"}, {SDL_SCANCODE_E, "Use"},       {SDL_SCANCODE_G, "Grenade"},
                          {SDL_SCANCODE_C, "Toggle Camera"}, {SDL_SCANCODE_LSHIFT, "Sprint"}, {SDL_SCANCODE_P, "Pause"},
                          {SDL_SCANCODE_X, "Crouch"}};
    for (const Case& c : cases) {
        feed(key(SDL_KEYDOWN, c.key));
        frame();
        // Asks for the press itself, which holds just for this frame, while the check after the
        // release asks whether the button is still held.
        EXPECT_TRUE(named().getButtonDown(c.name)) << c.name;
        feed(key(SDL_KEYUP, c.key));
        frame();
        EXPECT_FALSE(named().getButton(c.name)) << c.name;
    }
}

TEST_F(WindowInput, WasdMovesAndTheMouseLooksFiresZoomsAndScrolls) {
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    // The mouse moves right by 12 and up by 5; SDL's upward -5 must come out as a positive Mouse
    // Y.
    feed(mouseMotion(400, 300, 12, -5));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 300));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    feed(wheel);
    frame();
    // W and A are held together, and each axis still reaches its full value: the pair is not
    // scaled down as a diagonal.
    EXPECT_FLOAT_EQ(named().getAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(named().getAxis("Horizontal"), -1);
    EXPECT_GT(named().getAxis("Mouse X"), 0);
    EXPECT_GT(named().getAxis("Mouse Y"), 0) << "moving the mouse up looks up";
    EXPECT_TRUE(named().getButton("Fire"));
    EXPECT_TRUE(named().getButton("Fire2"));
    EXPECT_GT(named().getAxis("Mouse Scroll Wheel"), 0);
}

TEST_F(WindowInput, GamepadRightTriggerIsXboxRTriggerAndStickUpIsForward) {
    feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    // Full travel upwards in SDL is negative, and the named axis turns it round to +1. The small
    // tolerance below allows for the scaling of the stick.
    feed(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767));
    frame();
    EXPECT_FLOAT_EQ(named().getAxis("Xbox R Trigger"), 1);
    EXPECT_NEAR(named().getAxis("Vertical"), 1, 1e-4);
    feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    frame();
    EXPECT_FLOAT_EQ(named().getAxis("Xbox R Trigger"), 0);
}

// The page's back gesture pushes Escape's down and up at once, between two frames; through
// SDL's queue they still press Escape once: down in the next frame, up in the one after.
TEST_F(WindowInput, TheBackGesturesDownAndUpWithinAFramePressEscapeOnce) {
    // The queue works only once SDL's event part is running, and this test starts and stops it
    // itself, since the fixture feeds the mapper directly.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e = key(type, SDL_SCANCODE_ESCAPE);
        // Filled in here because key() leaves the state at zero, and these events are to pass
        // through the queue as complete ones.
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed(e);
    // Safe to stop before the frames below: the events have already been handed to the mapper,
    // which no longer needs the queue.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    const InputState& devices = input->devices();
    frame();
    EXPECT_TRUE(devices.backKeyDown());
    EXPECT_TRUE(devices.getKey(Key::Escape)) << "held for the frame it went down in";
    EXPECT_TRUE(named().getButtonDown("Cancel"));
    frame();
    EXPECT_FALSE(devices.backKeyDown()) << "one press, not two";
    EXPECT_TRUE(devices.getKeyUp(Key::Escape));
    // A third frame shows that nothing lingers: the key is neither held nor going down or up.
    frame();
    EXPECT_FALSE(devices.getKey(Key::Escape) || devices.getKeyDown(Key::Escape) ||
                 devices.getKeyUp(Key::Escape));
}

// A press whose down and up land between the same two frames (a quick key, click or tap)
// still works what it landed on, once: a key, the world under the mouse, an on-screen control,
// a UI button by mouse and by finger.
TEST_F(WindowInput, ADownAndUpWithinOneFrameCountAsOnePress) {
    addButton();
    const Vector2 fire = touch->find("Fire")->centre, pause = touch->find("Pause")->centre;
    const Vector2 uiButton{940, 360};
    // Down and up come back as a list so that the loop below can feed both before it steps a
    // frame.
    const auto tap = [](Vector2 p) {
        return std::vector{finger(SDL_FINGERDOWN, 4, p.x / 1280, p.y / 720),
                           finger(SDL_FINGERUP, 4, p.x / 1280, p.y / 720)};
    };
    const auto click = [](Vector2 p) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        return std::vector{mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y),
                           mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)};
    };
    const auto namedDown = [this](const char* name) {
        return [this, name] { return named().getButtonDown(name); };
    };
    int clicksSeen = 0;
    // Compares the click count with the one seen at the last call and then remembers it, so a
    // click is reported once. The count is captured by reference, so both UI cases share it and
    // the second does not see the first one's click as new.
    const auto uiClicked = [&] {
        const bool more = handler->clicks > clicksSeen;
        clicksSeen = handler->clicks;
        return more;
    };
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::function<bool()> pressedThisFrame;
        // Keeps the UI cases honest: a press on a button must not also shoot, which a check of the
        // click alone would miss.
        bool fires;  // the named "Fire" goes down too
    };
    const Case cases[] = {
        {"key P", {key(SDL_KEYDOWN, SDL_SCANCODE_P), key(SDL_KEYUP, SDL_SCANCODE_P)}, namedDown("Pause"),
         false},
        {"click in the world", click({100, 100}), namedDown("Fire"), true},
        {"tap on the Fire control", tap(fire), namedDown("Fire"), true},
        {"tap on the Pause control", tap(pause), namedDown("Pause"), false},
        {"click on a UI button", click(uiButton), uiClicked, false},
        {"tap on a UI button", tap(uiButton), uiClicked, false},
    };
    for (const Case& c : cases) {
        for (const SDL_Event& e : c.events) feed(e);
        int presses = 0;
        bool fired = false;
        // Four frames leave room for the release to follow the press and for on-screen controls,
        // which act a frame later than keys. Counting over all of them also catches a press that
        // is seen twice.
        for (int i = 0; i < 4; ++i) {
            frame();
            presses += c.pressedThisFrame() ? 1 : 0;
            fired = fired || named().getButton("Fire");
        }
        EXPECT_EQ(presses, 1) << c.name;
        EXPECT_EQ(fired, c.fires) << c.name;
        EXPECT_FALSE(named().getButton("Fire") || named().getButton("Pause")) << c.name << ": let go again";
    }
}

// The same button at its scaled rectangle on screens of several shapes and densities: a
// click on it presses it, a click just beside it does not.
TEST_F(WindowInput, ClickPressesAButtonAtItsScaledRectangleOnAnyWindow) {
    // Window size in mouse units, then drawable size in pixels. The 1280 x 720 window with a 2560
    // x 1440 drawable is the dense screen, where the two differ.
    struct Screen {
        int w, h, dw, dh;
    };
    const Screen screens[] = {{1280, 720, 1280, 720}, {1920, 1080, 1920, 1080}, {2400, 1080, 2400, 1080},
                              {1280, 720, 2560, 1440}, {800, 600, 800, 600}};
    addButton();
    for (const Screen& s : screens) {
        screen(s.w, s.h, s.dw, s.dh);
        // In window units: the canvas is 720 units tall; the button's centre is 300 units right
        // of the middle, its half-width 100 units.
        const float unit = static_cast<float>(s.h) / 720.0f;
        const int cx = static_cast<int>(static_cast<float>(s.w) / 2 + 300 * unit);
        const int cy = s.h / 2;
        // The handler lives through the whole loop, so each screen is judged by the increase and
        // not by the total.
        const int before = handler->clicks;
        click(cx, cy);
        EXPECT_EQ(handler->clicks, before + 1) << s.w << "x" << s.h;
        // 110 units lies just past the half-width of 100, and the 45 units of the next click just
        // past the half-height of 40.
        click(cx + static_cast<int>(110 * unit), cy);
        click(cx, cy + static_cast<int>(45 * unit));
        EXPECT_EQ(handler->clicks, before + 1) << "beside the button, " << s.w << "x" << s.h;
    }
}

TEST_F(WindowInput, AClickOnTheUiDoesNotFire) {
    addButton();
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 940, 360));
    frame();
    EXPECT_FALSE(named().getButton("Fire"));
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 940, 360));
    frame();
    // The click arrives with the release; the frame before checked only that the press was kept
    // from the world.
    EXPECT_EQ(handler->clicks, 1);
    // The same button pressed away from the UI does fire, so the silence above came from the
    // position and not from a dead input.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    frame();
    EXPECT_TRUE(named().getButton("Fire"));
}

TEST_F(WindowInput, DraggingASliderSetsTheValueUnderThePointer) {
    Entity& canvas = runtime.createEntity("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    Entity& e = runtime.createEntity("Slider", &canvas.transform());
    e.addComponentWith<RectTransform>([](RectTransform& r) { r.sizeDelta = {400, 40}; });
    Slider& slider = e.addComponent<Slider>();
    slider.setMaxValue(10);
    // The last argument makes the binding pass on the slider's own value, which is how the handler
    // comes to hold 7.5 below.
    slider.onValueChanged = {Binding{handler, "Volume", {}, true}};
    // 1920 x 1080: 1.5 pixels a unit; the slider spans x 660..1260 pixels at y 540.
    screen(1920, 1080, 1920, 1080);
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 700, 540));
    frame();
    // 1110 lies 450 pixels into a track 600 long, so the value is 0.75 of 10, or 7.5. The pointer
    // also drifts 5 pixels down, which must not matter.
    feed(mouseMotion(1110, 545, 410, 5, SDL_BUTTON_LMASK));
    frame();
    EXPECT_NEAR(slider.value(), 7.5f, 0.01f);
    EXPECT_NEAR(handler->volume, 7.5f, 0.01f);
    // 1500 is 240 pixels past the end of the track at 1260.
    feed(mouseMotion(1500, 545, 390, 0, SDL_BUTTON_LMASK));
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 10) << "dragging past the end holds the maximum";
    feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1500, 545));
    frame();
}

TEST_F(WindowInput, FingersPressUiButtonsInScreenPixels) {
    addButton();
    // The button was laid out before the screen changed size, so the press also shows that the
    // layout follows the new size.
    screen(2400, 1080, 2400, 1080);
    // The button's centre: 1200 + 300 x 1.5 = 1650 pixels across, the middle down.
    feed(finger(SDL_FINGERDOWN, 3, 1650.0f / 2400.0f, 0.5f));
    frame();
    feed(finger(SDL_FINGERUP, 3, 1650.0f / 2400.0f, 0.5f));
    frame();
    EXPECT_EQ(handler->clicks, 1);
}

TEST_F(WindowInput, TouchControlsFeedTheNamedButtonsAndAxes) {
    screen(1280, 720, 1280, 720);
    // Looks the control up afresh at each call, as the stick's centre moves while a thumb holds
    // it.
    const auto at = [&](const char* name) { return touch->find(name)->centre; };
    const Vector2 fire = at("Fire"), stick = at("Move");
    // Two fingers with different ids are down together, so firing and moving must be tracked
    // separately.
    feed(finger(SDL_FINGERDOWN, 1, fire.x / 1280, fire.y / 720));
    feed(finger(SDL_FINGERDOWN, 2, stick.x / 1280, stick.y / 720));
    frame();
    // Named buttons pressed from the controls count from the frame after, like any scripted press.
    frame();
    EXPECT_TRUE(touch->visible());
    EXPECT_TRUE(named().getButton("Fire"));
    // Thumb pushed up and right, past the stick's rim.
    feed(finger(SDL_FINGERMOTION, 2, (stick.x + 200) / 1280, (stick.y - 200) / 720));
    frame();
    EXPECT_GT(named().getAxis("Horizontal"), 0.6f);
    EXPECT_GT(named().getAxis("Vertical"), 0.6f);
    feed(finger(SDL_FINGERUP, 1, fire.x / 1280, fire.y / 720));
    feed(finger(SDL_FINGERUP, 2, (stick.x + 200) / 1280, (stick.y - 200) / 720));
    // Two frames again, because a release from a control also reaches the named button a frame
    // late.
    frame();
    frame();
    EXPECT_FALSE(named().getButton("Fire"));
    EXPECT_FLOAT_EQ(named().getAxis("Horizontal"), 0);

    // One finger id serves all of these in turn, so each control must have let go of it fully
    // before the next takes it.
    for (const char* name : {"Grenade", "Fire2", "Jump", "Crouch", "Sprint", "Use", "Toggle Camera", "Pause"}) {
        const Vector2 p = at(name);
        feed(finger(SDL_FINGERDOWN, 9, p.x / 1280, p.y / 720));
        frame();
        frame();
        EXPECT_TRUE(named().getButton(name)) << name;
        feed(finger(SDL_FINGERUP, 9, p.x / 1280, p.y / 720));
        frame();
        frame();
        EXPECT_FALSE(named().getButton(name)) << name;
    }
}

// The stick floats: a thumb landing anywhere on the left, away from its resting place, takes
// it there and moves the player from that point; lifted, it goes home.
TEST_F(WindowInput, TheMoveStickFloatsToWhereTheThumbLands) {
    const Vector2 home = touch->find("Move")->centre;
    const Vector2 landing{200, 250};
    // Guards the test itself: a landing within two radii of home would not show clearly that the
    // stick had moved.
    ASSERT_GT((landing - home).magnitude(), touch->find("Move")->radius * 2);
    feed(finger(SDL_FINGERDOWN, 5, landing.x / 1280, landing.y / 720));
    frame();
    EXPECT_LT((touch->find("Move")->centre - landing).magnitude(), 0.01f);
    EXPECT_FLOAT_EQ(named().getAxis("Vertical"), 0) << "landing is not a push";
    // 80 pixels up is a smaller y, and it must read as a push forward, measured from the landing
    // point and not from home.
    feed(finger(SDL_FINGERMOTION, 5, landing.x / 1280, (landing.y - 80) / 720));
    frame();
    EXPECT_GT(named().getAxis("Vertical"), 0.6f) << "pushed up from where it landed";
    feed(finger(SDL_FINGERUP, 5, landing.x / 1280, (landing.y - 80) / 720));
    frame();
    EXPECT_EQ(touch->find("Move")->centre, home);
    EXPECT_FLOAT_EQ(named().getAxis("Vertical"), 0);
}

// A finger that lands on an on-screen UI button is the button's: it neither takes the stick
// nor turns the view while it drags.
TEST_F(WindowInput, AFingerOnAUiButtonIsNotAlsoAStickOrALook) {
    addButton();
    const Vector2 on{640 + 300, 360};
    feed(finger(SDL_FINGERDOWN, 6, on.x / 1280, on.y / 720));
    frame();
    // The finger moves 40 pixels across and 20 up while still belonging to the button, enough to
    // turn the view if it were taken as a look.
    feed(finger(SDL_FINGERMOTION, 6, (on.x + 40) / 1280, (on.y - 20) / 720));
    frame();
    EXPECT_FLOAT_EQ(named().getAxis("Mouse X"), 0);
    feed(finger(SDL_FINGERUP, 6, (on.x + 40) / 1280, (on.y - 20) / 720));
    frame();
    EXPECT_FLOAT_EQ(named().getAxis("Mouse X"), 0);
    EXPECT_FALSE(touch->find("Move")->held);
}

// A scene may lay out its own controls, or none: the menu has nothing to hold.
// Under a panel the controls are out of reach: the finger on one lets go of it, a finger
// landing meanwhile takes nothing, and once the panel goes they answer again.
TEST_F(WindowInput, SuspendedTouchControlsLetGoAndTakeNoFinger) {
    const Vector2 fire = touch->find("Fire")->centre;
    // Each landing uses its own id, so a finger left over from before the suspension cannot be
    // mistaken for a new one.
    const auto down = [&](int id) { feed(finger(SDL_FINGERDOWN, id, fire.x / 1280, fire.y / 720)); };
    down(1);
    frame();
    frame();
    ASSERT_TRUE(named().getButton("Fire"));
    touch->setSuspended(true);
    frame();
    frame();
    EXPECT_FALSE(named().getButton("Fire"));
    EXPECT_FALSE(touch->shown());
    down(2);
    frame();
    frame();
    EXPECT_FALSE(named().getButton("Fire")) << "a finger landing under the panel";
    // Both old fingers are lifted while the controls are still suspended, so that only the third
    // can be what presses Fire at the end.
    feed(finger(SDL_FINGERUP, 1, fire.x / 1280, fire.y / 720));
    feed(finger(SDL_FINGERUP, 2, fire.x / 1280, fire.y / 720));
    frame();
    touch->setSuspended(false);
    EXPECT_TRUE(touch->shown());
    down(3);
    frame();
    frame();
    EXPECT_TRUE(named().getButton("Fire"));
}

TEST_F(WindowInput, ASceneLaysOutItsOwnTouchControls) {
    // The anchor {1, 0} is the bottom right corner, and the offset runs with y upwards. The centre
    // counts y downwards, which gives 1280 - 100 = 1180 and 720 - 100 = 620.
    touch->setLayout({{"Crouch", TouchControls::Kind::Button, {1, 0}, {-100, 100}, 50, "Duck"}});
    ASSERT_NE(touch->find("Crouch"), nullptr);
    EXPECT_LT((touch->find("Crouch")->centre - Vector2{1180, 620}).magnitude(), 0.01f);
    EXPECT_EQ(touch->find("Crouch")->caption, "Duck");
    // A new layout replaces the old one as a whole; controls it does not name are gone.
    EXPECT_EQ(touch->find("Fire"), nullptr);
    const Vector2 p = touch->find("Crouch")->centre;
    feed(finger(SDL_FINGERDOWN, 7, p.x / 1280, p.y / 720));
    frame();
    frame();
    EXPECT_TRUE(named().getButton("Crouch"));
    // Finger 7 is still down at this point, so the button's release has to come from the change of
    // layout and not from a lift.
    touch->setLayout({});
    EXPECT_TRUE(touch->controls().empty());
    frame();
    EXPECT_FALSE(named().getButton("Crouch")) << "a held control let go with its layout";
}

TEST_F(WindowInput, DraggingTheLookAreaTurnsTheView) {
    // At 1280 x 720 this is the point 768, 216, to the right of the middle and away from the
    // stick's side.
    feed(finger(SDL_FINGERDOWN, 4, 0.6f, 0.3f));
    frame();
    feed(finger(SDL_FINGERMOTION, 4, 0.65f, 0.25f));
    frame();
    EXPECT_GT(named().getAxis("Mouse X"), 0);
    EXPECT_GT(named().getAxis("Mouse Y"), 0) << "dragging up looks up";
    // No new motion is fed before this frame. The look axis carries the movement since the last
    // frame, not the distance from where the finger landed.
    frame();
    EXPECT_FLOAT_EQ(named().getAxis("Mouse X"), 0) << "a finger held still stops turning";
}

TEST_F(WindowInput, TouchControlsLeaveScriptedButtonsAlone) {
    // Set from code with no finger on the screen. The touch controls run in both frames after this
    // and must not write a release for a button they never pressed.
    input->virtualInput().setButton("Fire", true);
    frame();
    frame();
    EXPECT_TRUE(named().getButton("Fire")) << "the bot's press stands while no finger touches Fire";
}

}  // namespace
