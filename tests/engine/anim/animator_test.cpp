/*
 * Checks how an Animator moves between states when its parameters change. The fixture puts one
 * Animator, fed by the gaitMachine controller, on an entity of a Runtime that runs an
 * AnimationSystem. A test writes parameters on the component, then calls rt.step or rt.run, and
 * only then reads the state, because a write by itself moves nothing. The parameterised suite
 * tries one condition per case from Idle, and the single tests cover triggers, exit time, frame
 * hooks, bad names and disabling.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// An animal-like machine: an int drives the gait, a bool the attack, a trigger a short flinch that
// returns to idle once played.
std::shared_ptr<const AnimatorController> gaitMachine() {
    // States and transitions refer to each other by name. An empty source name means the
    // transition may leave from whatever state is current. The third value of a state is its
    // length in seconds, which normalizedTime and exit times are measured against: 0.3 s into Run
    // is 0.3 / 0.6 = 0.5.
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Gait", Type::Int, 0},
                     {"Attacking", Type::Bool, 0},
                     {"Hit", Type::Trigger, 0},
                     {"Speed", Type::Float, 0}};
    c->states = {{"Idle", "idle", 2},
                 {"Walk", "walk", 1},
                 {"Run", "run", 0.6f},
                 {"Attack", "attack", 1},
                 {"Flinch", "flinch", 0.5f, 1, false},
                 {"Trot", "trot", 1}};
    // Two conditions on one transition must both hold, so Trot needs Speed above 1.5 and below 4.
    // The last entry has no conditions and waits for exit time 1, one full pass of Flinch.
    c->transitions = {
        {"", "Flinch", {{"Hit", Mode::If}}},
        {"", "Run", {{"Gait", Mode::Equals, 3}}},
        {"Idle", "Walk", {{"Gait", Mode::Equals, 1}}},
        {"Walk", "Idle", {{"Gait", Mode::Equals, 0}}},
        {"Idle", "Attack", {{"Attacking", Mode::If}}},
        {"Attack", "Idle", {{"Attacking", Mode::IfNot}}},
        {"Idle", "Trot", {{"Speed", Mode::Greater, 1.5f}, {"Speed", Mode::Less, 4}}},
        {"Flinch", "Idle", {}, true, 1},
    };
    return c;
}

// Writes a parameter from its frame hook, as game scripts do.
class Driver : public Behavior {
  public:
    Animator* animator = nullptr;
    int response = 0;
    // Dereferences animator unchecked, so a test must set the pointer before the first step after
    // adding a Driver.
    void onFrame() override { animator->setInteger("Gait", response); }
};

class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        rt.addSystem(std::make_unique<AnimationSystem>());
        // The controller is assigned in the callback, so the machine is ready before a test takes
        // its first step; the start-state test reads it with no step at all.
        animator = &animal.addComponentWith<Animator>([](Animator& a) { a.controller = gaitMachine(); });
    }
    Runtime rt;
    Entity& animal = rt.createEntity("animal");
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, StartsInTheFirstStateWithDefaults) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->getInteger("Gait"), 0);
}

struct ParameterCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case list cannot capture anything and work
    // on the Animator they are given.
    void (*write)(Animator&);
    const char* expected;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const ParameterCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorTransitionTest : public AnimatorTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(AnimatorTransitionTest, AParameterChangeMovesTheStateOnTheNextStep) {
    GetParam().write(*animator);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "the machine moves when stepped, not on the write";
    rt.step(kFrame);
    EXPECT_EQ(animator->currentStateName(), GetParam().expected);
}

// Each case starts from Idle with all parameters at 0. Gait 2 matches no transition, so nothing
// moves. Speed 2 lies between 1.5 and 4 and leads to Trot, while Speed 4 stays in Idle because
// Less is strict. The last case satisfies both Idle to Attack and the any-state Flinch, and the
// any-state one must win.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorTransitionTest,
    ::testing::Values(ParameterCase{"IntEquals", [](Animator& a) { a.setInteger("Gait", 1); }, "Walk"},
                      ParameterCase{"IntOtherValueStays", [](Animator& a) { a.setInteger("Gait", 2); },
                                    "Idle"},
                      ParameterCase{"AnyStateInt", [](Animator& a) { a.setInteger("Gait", 3); }, "Run"},
                      ParameterCase{"Bool", [](Animator& a) { a.setBool("Attacking", true); }, "Attack"},
                      ParameterCase{"Trigger", [](Animator& a) { a.setTrigger("Hit"); }, "Flinch"},
                      ParameterCase{"FloatInsideRange", [](Animator& a) { a.setFloat("Speed", 2); }, "Trot"},
                      ParameterCase{"FloatAtLimitStays", [](Animator& a) { a.setFloat("Speed", 4); }, "Idle"},
                      ParameterCase{"AnyStateBeatsOwnTransitions",
                                    [](Animator& a) {
                                        a.setBool("Attacking", true);
                                        a.setTrigger("Hit");
                                    },
                                    "Flinch"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    animator->setTrigger("Hit");
    rt.step(kFrame);
    ASSERT_EQ(animator->currentStateName(), "Flinch");
    rt.run(0.6f, kFrame);  // the flinch plays out (exit time 1 of 0.5 s) and returns to idle
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Flinch can be entered from any state, so a trigger left set would pull the machine out of
    // Idle again within these 30 frames.
    rt.run(0.5f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "a consumed trigger must not fire again";
}

TEST_F(AnimatorTest, ExitTimeWaitsForThePassInScaledTime) {
    animator->setTrigger("Hit");
    rt.step(kFrame);
    // One step plus 0.4 s is at most about 0.42 s, short of the 0.5 s pass. The paused second
    // would be more than enough to finish it if it counted, and the final 0.2 s brings the total
    // past 0.5 s.
    rt.run(0.4f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Flinch");
    rt.setTimeScale(0);
    rt.run(1.0f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Flinch") << "paused time holds the state";
    rt.setTimeScale(1);
    rt.run(0.2f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ParametersWrittenInFrameHooksCountThatFrame) {
    auto& driver = animal.addComponent<Driver>();
    driver.animator = animator;
    // The hook writes 0 first, which leaves Idle alone. After that each new response must show in
    // the same step, so the frame hooks have to run before the animators are stepped.
    rt.step(kFrame);
    driver.response = 1;
    rt.step(kFrame);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    driver.response = 0;
    rt.step(kFrame);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
    animator->setInteger("Gait", 3);
    rt.run(0.3f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Run");
    // Gait stays 3 throughout, so the any-state condition for Run holds on every frame.
    // Re-entering each time would keep the normalized time near 0 instead of 0.5.
    EXPECT_NEAR(animator->normalizedTime(), 0.3f / 0.6f, 0.05f) << "Run kept playing instead of re-entering";
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOncePerNameAndChangeNothing) {
    // The capture must exist before the bad writes so that it sees their errors. Three bad writes
    // give two errors, since the second 'Gai' repeats a name already reported.
    LogCapture log;
    animator->setInteger("Gai", 3);
    animator->setInteger("Gai", 3);
    animator->setBool("Gait", true);  // an int, not a bool
    rt.step(kFrame);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "'Gai'"));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "no bool parameter named 'Gait'"));
    // Attack is a state and the parameter is Attacking, so this reads an unknown name and gets
    // false. It comes after the error count, so a message from it cannot change the 2.
    EXPECT_FALSE(animator->getBool("Attack"));
}

TEST_F(AnimatorTest, DisabledAnimatorIsNotStepped) {
    animator->setEnabled(false);
    // Gait 3 would lead to Run from any state, so staying in Idle shows that the machine was not
    // evaluated.
    animator->setInteger("Gait", 3);
    rt.step(kFrame);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}
