/*
 * Runs the health, hunger and thirst read-outs, which turn a number into the text of a screen text
 * on the same entity. A number is set on the read-out, one frame is stepped, and the text is read
 * back. Health and hunger use a main copy with a shadow child, while thirst is built by hand to
 * try a prefix.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "framework/hud/health_readout.h"
#include "framework/hud/hunger_readout.h"
#include "framework/hud/screen_text.h"
#include "framework/hud/thirst_readout.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// The read-out object as the player's templates make it: the text, with its drop-shadow copy as
// a child.
template <class Readout>
struct ReadoutObject {
    // The order of these members matters, since they are initialised in it: the root must exist
    // before the shadow takes its transform as parent, and both before read-outs are added to
    // them.
    Runtime& rt;
    Entity& root;
    Entity& shadow;
    Readout& main;
    Readout& copy;

    explicit ReadoutObject(Runtime& r)
        : rt(r),
          root(r.createEntity("readout")),
          shadow(r.createEntity("shadow", &root.transform())),
          main(addReadout(root, Color::white())),
          copy(addReadout(shadow, Color::black())) {}

    // Adds the text first, so it is already there when the read-out arrives, and clears the prefix
    // so tests can compare the bare number.
    static Readout& addReadout(Entity& e, Color color) {
        e.addComponent<fw::ScreenText>();
        return e.addComponentWith<Readout>([&](Readout& r) {
            r.textColor = color;
            r.prefix = "";
        });
    }
    const fw::ScreenText& text() const { return *root.getComponent<fw::ScreenText>(); }
};

struct NumberCase {
    float value;
    const char* shown;
};

TEST(ReadoutText, ShowsTheNumberItIsGiven) {
    const NumberCase cases[] = {{100, "100"}, {37.5f, "37.5"}, {0, "0"}, {-100, "-100"}, {199.25f, "199.25"}};
    Runtime rt;
    ReadoutObject<fw::HealthReadout> health(rt);
    // One read-out goes through all the values in turn, so the text must follow every change:
    // whole numbers show no decimals, and 37.5 keeps its fraction.
    for (const NumberCase& c : cases) {
        health.main.healthGui = c.value;
        rt.step(kFrame);
        EXPECT_EQ(health.text().text, c.shown);
    }
}

TEST(ReadoutText, BothCopiesStartInTheirOwnColourAndTheShadowCopyIsFoundAmongTheChildren) {
    Runtime rt;
    ReadoutObject<fw::HealthReadout> health(rt);
    auto all = health.root.getComponentsInChildren<fw::HealthReadout>();
    ASSERT_EQ(all.size(), 2u);
    // The search lists the root's own read-out first and the child's second; the numbers set below
    // reach both copies that way.
    EXPECT_EQ(all[1], &health.copy);
    all[0]->healthGui = 24;
    all[1]->healthGui = 24;
    rt.step(kFrame);
    EXPECT_EQ(health.text().color, Color::white());
    EXPECT_EQ(health.shadow.getComponent<fw::ScreenText>()->color, Color::black());
    EXPECT_EQ(health.shadow.getComponent<fw::ScreenText>()->text, "24");
}

TEST(ReadoutText, KeepsAColourThePlayerGaveItWhileTheNumberChanges) {
    Runtime rt;
    ReadoutObject<fw::HungerReadout> hunger(rt);
    rt.step(kFrame);
    // Recoloured after the first frame, once the read-out has applied its own colour, so the later
    // change of number is what could overwrite it.
    hunger.root.getComponent<fw::ScreenText>()->color = Color::red();
    hunger.main.hungerGui = 90;
    rt.step(kFrame);
    EXPECT_EQ(hunger.text().text, "90");
    EXPECT_EQ(hunger.text().color, Color::red());
}

TEST(ReadoutText, ThirstReadoutWritesItsPrefixBeforeTheNumber) {
    Runtime rt;
    Entity& e = rt.createEntity("thirst");
    e.addComponent<fw::ScreenText>();
    auto& thirst = e.addComponentWith<fw::ThirstReadout>([](fw::ThirstReadout& r) { r.prefix = "Thirst: "; });
    thirst.thirstGui = 66;
    rt.step(kFrame);
    EXPECT_EQ(e.getComponent<fw::ScreenText>()->text, "Thirst: 66");
}

}  // namespace
