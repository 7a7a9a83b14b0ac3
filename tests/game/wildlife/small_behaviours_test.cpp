/*
 * Exercises small scene behaviours on top of the deer world: a walker sent round a ring of
 * targets, empty slots, a glider, an object facing its target, a spinning weapon and a key-driven
 * animator parameter. Tests of moving behaviours step frames and compare the result with values
 * worked out from speed or geometry. Triggers, target positions and held keys are changed between
 * frames, so state carried over from one step to the next is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/math/quaternion.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "game/wildlife/deer_world.h"
#include "game/wildlife/look.h"
#include "game/wildlife/movetowards.h"
#include "game/wildlife/testanimator.h"
#include "game/wildlife/walkable.h"
#include "game/wildlife/way_points.h"
#include "game/menu/weapons_rotation.h"

using engine::Vector3;

namespace {

class SmallBehavioursTest : public gametest::DeerWorld {
protected:
    engine::Entity& object(const char* name, Vector3 at = {}) {
        engine::Entity& e = world.rt.createEntity(name);
        e.transform().setPosition(at);
        return e;
    }
};

// A walker in the middle of four targets, and colliders to enter its trigger with.
class WalkableTest : public SmallBehavioursTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it gives the navigation system the field mesh on
        // which the walker's agent takes its destinations.
        SmallBehavioursTest::SetUp();
        engine::Runtime::WakeBatch batch(world.rt);
        engine::Entity& w = object("Walker", {50, 0, 50});
        agent = &w.addComponent<engine::NavAgent>();
        walkable = &w.addComponentWith<Walkable>([&](Walkable& k) {
            for (Vector3 at : kTargets) k.targetArray.emplace_back(&object("Target", at));
        });
        // The tag order fixes the indexes used by enter(): 0 for Target, 1 for Rock. Both
        // colliders stand about 70 m from the walker, and the tests call its trigger method
        // directly.
        for (const char* tag : {"Target", "Rock"}) {
            engine::Entity& e = object(tag, {0, 0, 0});
            e.setTag(tag);
            colliders.push_back(&e.addComponent<engine::BoxCollider>());
        }
    }
    // The target the walker heads for, or -1.
    int heading() const {
        for (int i = 0; i < 4; ++i) {
            // Height is left out, so a destination at another y still matches; x and z must agree
            // to within 1 cm.
            const Vector3 d = agent->destination() - kTargets[i];
            if (std::abs(d.x) < 0.01f && std::abs(d.z) < 0.01f) return i;
        }
        return -1;
    }
    void enter(const char* tag) {
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        walkable->onTriggerEnter(*colliders[tag == std::string("Target") ? 0 : 1]);
    }

    static constexpr Vector3 kTargets[] = {{60, 0, 50}, {60, 0, 60}, {40, 0, 60}, {40, 0, 40}};
    engine::NavAgent* agent = nullptr;
    Walkable* walkable = nullptr;
    std::vector<engine::Collider*> colliders;
};

}  // namespace

TEST_F(WalkableTest, EachTargetTriggerStepsTheRingAndOtherCollidersDoNothing) {
    frames(1);
    EXPECT_EQ(heading(), 0) << "the first target from the start";
    struct Step {
        const char* tag;
        int heading;
    };
    // Trigger n leads to target n - 1, so the first one keeps the walker on target 0. The fourth
    // leads to target 3 and restarts the count, which is why the fifth gives 0 again. A Rock in
    // between does not advance it.
    const Step steps[] = {{"Rock", 0}, {"Target", 0}, {"Target", 1}, {"Target", 2},
                          {"Rock", 2}, {"Target", 3}, {"Target", 0}, {"Target", 1}};
    for (const Step& s : steps) {
        enter(s.tag);
        frames(2);
        EXPECT_EQ(heading(), s.heading) << s.tag;
    }
}

// The count rises by one per trigger and only the frame puts it back to 0, on the fourth: two
// triggers between frames past the third leave the walker on its last destination for good.
TEST_F(WalkableTest, TwoTriggersBetweenFramesRunTheCountPastTheRing) {
    frames(1);
    struct Step {
        int triggers;
        int heading;
    };
    // The count runs 3, 5, 6, 10 as the frames see it. Only 3 names a target, number 2, and no
    // frame sees exactly 4, so the reset does not come.
    const Step steps[] = {{3, 2}, {2, 2}, {1, 2}, {4, 2}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.triggers; ++i) enter("Target");
        frames(1);
        EXPECT_EQ(heading(), s.heading) << s.triggers;
    }
}

TEST_F(SmallBehavioursTest, WayPointsOffersFiveEmptySlots) {
    auto& w = object("Slots").addComponent<WayPoints>();
    // Asserted before the loop, since an empty list would pass the loop without checking a slot.
    ASSERT_EQ(w.targetArray.size(), 5u);
    for (const auto& slot : w.targetArray) EXPECT_FALSE(slot);
}

TEST_F(SmallBehavioursTest, MovetowardsGlidesAtItsSpeedAndLandsExactlyOnTheTarget) {
    // At 2.4 m/s the glider has covered 9.6 m after 4 s and has 0.405 m left. Another 0.2 s at
    // full speed would carry it 0.48 m, past the target.
    engine::Entity& target = object("Target", {10.005f, 1, 0});
    engine::Entity& glider = object("Glider", {0, 1, 0});
    glider.addComponentWith<movetowards>([&](movetowards& m) { m.target = &target; });
    seconds(1);
    EXPECT_NEAR(glider.transform().position().x, 2.4f, 0.05f);
    seconds(3);
    EXPECT_NEAR(glider.transform().position().x, 9.6f, 0.05f);
    seconds(0.2f);
    EXPECT_EQ(glider.transform().position(), target.transform().position()) << "the last step is shorter";
    frames(30);
    EXPECT_EQ(glider.transform().position(), target.transform().position());
}

TEST_F(SmallBehavioursTest, LookFacesTheTargetUprightAndKeepsItsFacingOnTopOfIt) {
    engine::Entity& target = object("Target", {5, 0, 5});
    engine::Entity& looker = object("Looker", {0, 0, 5});
    looker.addComponentWith<Look>([&](Look& l) { l.target = &target; });
    frames(1);
    EXPECT_NEAR(looker.transform().eulerAngles().y, 90, 0.01f);
    // The offset is now (0, 3, -3), which normalises to about (0, 0.707, -0.707).
    target.transform().setPosition({0, 3, 2});
    frames(1);
    const Vector3 f = looker.transform().forward();
    EXPECT_NEAR(f.y, 0.707f, 0.01f);
    EXPECT_NEAR(f.z, -0.707f, 0.01f);
    EXPECT_NEAR(looker.transform().up().x, 0, 0.001f) << "no roll";
    const engine::Quaternion facing = looker.transform().rotation();
    // Target and looker now share one position, so the offset is zero and gives no direction to
    // face.
    target.transform().setPosition({0, 0, 5});
    frames(1);
    EXPECT_NEAR(engine::Quaternion::angle(looker.transform().rotation(), facing), 0, 0.01f);
}

TEST_F(SmallBehavioursTest, WeaponsRotationTurnsTwentyDegreesASecondAtAnyFrameRate) {
    for (int fps : {20, 60, 144}) {
        SCOPED_TRACE(fps);
        engine::Entity& weapon = object("Weapon");
        weapon.transform().setEulerAngles({10, 0, 0});
        weapon.addComponent<WeaponsRotation>();
        // The starting angle is read after this frame, so the loop below measures exactly one
        // second: fps steps of 1/fps.
        world.rt.step(1.0f / static_cast<float>(fps));  // its start frame
        const float from = weapon.transform().eulerAngles().y;
        for (int i = 0; i < fps; ++i) world.rt.step(1.0f / static_cast<float>(fps));
        // Adding 360 keeps the value positive when the angle wraps. From 10 to 350 gives 700,
        // which fmod brings to 340; from 350 to 330 gives 340 at once. Both are a turn of -20
        // degrees.
        const float turned = std::fmod(weapon.transform().eulerAngles().y - from + 360, 360);
        EXPECT_NEAR(turned, 340, 0.05f) << "a turn the other way about up";
        EXPECT_NEAR(weapon.transform().eulerAngles().x, 10, 0.01f) << "about the world's up axis";
        world.rt.destroy(weapon);
    }
}

TEST_F(SmallBehavioursTest, TestanimatorSetsMoveFromTheLastHeldOfABC) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({"move", engine::AnimatorParameterType::Int, 0});
    controller->states.push_back({"Stand", "", 1, 1, true});
    engine::Entity& e = object("Model");
    auto& animator =
        e.addComponentWith<engine::Animator>([&](engine::Animator& a) { a.controller = controller; });
    e.addComponent<Testanimator>();
    engine::InputState& keys = world.input->devices();
    struct Step {
        std::vector<engine::Key> held;
        int move;
    };
    using K = engine::Key;
    // With no key held the value stays, as the fourth row shows. With two held, the later letter
    // wins whatever the order of pressing: C then A gives 3.
    const Step steps[] = {{{}, 0}, {{K::A}, 1}, {{K::B}, 2}, {{}, 2}, {{K::C, K::A}, 3}, {{K::A, K::B}, 2}};
    for (const Step& s : steps) {
        // Without this, keys from the row before would still be down.
        keys.releaseAll();
        for (K k : s.held) keys.pressKey(k);
        frames(1);
        EXPECT_EQ(animator.getInteger("move"), s.move);
    }
}
