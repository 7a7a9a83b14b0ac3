/*
 * Plays a small world through an InputDriver and checks both what the game receives and what the
 * driver logs. Buttons and axes are set at once and seen from the next frame, and an on-screen
 * press reaches its handler during the call. Looks and the back key go through beforeStep, which
 * must run ahead of the frame that is to see them.
 */
#include "game/bot/input_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/player/mouse_look.h"
#include "game/game_world.h"

namespace {

// Stands in for a game object that buttons call, and keeps the order of the calls.
class Clicks : public engine::Behavior {
  public:
    std::vector<std::string> calls;
    // Buttons name their operation by string, so this entry must match the "Clicked" in their
    // onClick.
    static void describe(engine::OperationTable& ops) { ops.add("Clicked", &Clicks::Clicked); }
    void Clicked(const std::string& who) { calls.push_back(who); }
};

// A view that turns with the look axes, and two panels with a "Play Button" each.
class InputDriverTest : public ::testing::Test {
  protected:
    InputDriverTest() {
        view = &world.rt.createEntity("Camera Parent").addComponent<fw::MouseLook>();
        engine::Entity& canvas = world.rt.createEntity("Panels Canvas");
        canvas.addComponent<engine::Canvas>();
        clicks = &canvas.addComponent<Clicks>();
        // Pause Panel is created last and so lies on top, which decides what a bare "Play Button"
        // meets. Each button passes its panel's name, so the calls tell the two apart.
        for (const char* panel : {"Mission Briefing", "Pause Panel"}) {
            engine::Entity& p = world.rt.createEntity(panel, &canvas.transform());
            p.addComponent<engine::RectTransform>();
            engine::Entity& b = world.rt.createEntity("Play Button", &p.transform());
            b.addComponent<engine::RectTransform>();
            b.addComponent<engine::Image>();
            b.addComponentWith<engine::Button>([&](engine::Button& button) {
                button.onClick.push_back({clicks, "Clicked", std::string(panel)});
            });
        }
        world.frames(1);
    }
    const engine::VirtualInput& input() { return world.input->virtualInput(); }
    void step() {
        driver.setFrame(driver.frame() + 1);
        driver.beforeStep();
        world.frames(1);
    }

    gametest::GameWorld world;
    fw::MouseLook* view = nullptr;
    Clicks* clicks = nullptr;
    // Declared after the world, whose runtime it is built from.
    InputDriver driver{world.rt};
};

}  // namespace

TEST_F(InputDriverTest, ButtonsAndAxesReachTheGameAndOnlyChangesAreLogged) {
    driver.setFrame(7);
    driver.button("Jump", true);
    driver.button("Jump", true);
    driver.axis("Vertical", 1);
    driver.axis("Horizontal", 0);
    world.frames(1);
    EXPECT_TRUE(input().getButton("Jump")) << "like a key, from the next frame";
    EXPECT_EQ(input().getAxis("Vertical"), 1);
    driver.button("Jump", false);
    world.frames(1);
    EXPECT_FALSE(input().getButton("Jump"));

    // Stepping the world does not move the driver's frame number, so all three events carry frame
    // 7. Fields not named here keep their defaults and are compared too.
    const std::vector<InputEvent> logged{
        {.frame = 7, .kind = InputEvent::Kind::Button, .name = "Jump", .held = true},
        {.frame = 7, .kind = InputEvent::Kind::Axis, .name = "Vertical", .value = 1},
        {.frame = 7, .kind = InputEvent::Kind::Button, .name = "Jump", .held = false},
    };
    EXPECT_EQ(driver.log(), logged) << "a held button held again and an axis left at rest change nothing";
}

TEST_F(InputDriverTest, ALookTurnsTheViewThroughTheLookAxesAndHoldsItThere) {
    // The angles are a target for the view and not an amount to turn by, so a second step has
    // nothing left to do.
    driver.look(30, -12);
    step();
    EXPECT_NEAR(view->yaw, 30, 1e-3);
    EXPECT_NEAR(view->pitch, -12, 1e-3);
    step();
    EXPECT_EQ(input().getAxis("Mouse X"), 0) << "held there: nothing more to turn";

    // From yaw 30 the short way to -170 is 160 degrees onward, which ends at 190 because the
    // view's yaw is not wrapped. The pitch of 100 stops at the view's limit.
    driver.look(-170, 100);
    step();
    EXPECT_NEAR(view->yaw, 190, 1e-3) << "the short way round";
    EXPECT_NEAR(view->pitch, view->maximumPitch, 1e-3) << "as far up as the view goes";

    driver.releaseLook();
    step();
    EXPECT_EQ(input().getAxis("Mouse X"), 0);
    EXPECT_EQ(input().getAxis("Mouse Y"), 0);
    EXPECT_EQ(driver.log().back().kind, InputEvent::Kind::LookRelease);
}

TEST_F(InputDriverTest, APressMeetsTheButtonNamedByItsPathAndAMissIsCountedAndLogged) {
    EXPECT_TRUE(driver.press("Pause Panel/Play Button"));
    EXPECT_TRUE(driver.press("Mission Briefing/Play Button"));
    EXPECT_TRUE(driver.press("Play Button"));
    EXPECT_EQ(clicks->calls, (std::vector<std::string>{"Pause Panel", "Mission Briefing", "Pause Panel"}))
        << "a bare name meets the topmost button of that name";

    // Hiding the panel hides the button in it, so the bare name falls through to the other one.
    world.rt.find("Pause Panel")->setActive(false);
    EXPECT_TRUE(driver.press("Play Button"));
    EXPECT_EQ(clicks->calls.back(), "Mission Briefing") << "a hidden button takes no press";

    engine::LogCapture log;
    // "Briefing" is only the tail of "Mission Briefing", so it names no panel.
    EXPECT_FALSE(driver.press("Briefing/Play Button")) << "a path matches whole names only";
    EXPECT_FALSE(driver.press("Home Button"));
    EXPECT_EQ(driver.missedPresses(), 2);
    // Four presses that met a button and two that missed.
    EXPECT_EQ(driver.log().size(), 6u) << "misses are logged too: a replay presses the same";
    EXPECT_TRUE(log.containsFragment(engine::LogLevel::Error, "no on-screen button 'Home Button'"));
}
// A timeline's back press is the device's back key going down for one frame, as a person's.
TEST_F(InputDriverTest, ABackPressHoldsTheBackKeyDownForOneFrame) {
    const bool downAtFrame[] = {true, false, false};
    // The event carries the driver's present frame, so the frame is run by hand here: step() would
    // first move the number on.
    driver.apply({.frame = driver.frame(), .kind = InputEvent::Kind::Back});
    driver.beforeStep();
    world.frames(1);
    // Looks before it steps: the first round sees the frame of the press, the next two see the key
    // up again.
    for (bool down : downAtFrame) {
        EXPECT_EQ(world.input->devices().backKeyDown(), down);
        step();
    }
    // The key's release is not an event of its own.
    ASSERT_EQ(driver.log().size(), 1u);
    EXPECT_EQ(driver.log()[0].kind, InputEvent::Kind::Back);
}
