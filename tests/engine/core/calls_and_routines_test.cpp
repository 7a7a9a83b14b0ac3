/*
 * Drives a real Runtime step by step to pin down when named calls, messages, bindings, coroutines,
 * fixed steps and posted tasks run. Target publishes its methods by name and records each call
 * with its frame number, while Walker logs how far its coroutines got. Tests queue work, advance
 * time with step or run, and compare the records. Delays count scaled time, so setting the time
 * scale to zero freezes them, and ending an entity ends what it had pending. Because nothing moves
 * between steps, the outcomes depend on the chosen frame lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A component with operations of every argument kind, recording each call with the frame.
class Target : public Behavior {
public:
    std::vector<std::string> calls;

    // Operations are found by these strings, not by the C++ names, so a method left out here
    // cannot be reached through invoke, callOperation, sendMessage or a Binding.
    static void describe(OperationTable& ops) {
        ops.add("Ping", &Target::Ping);
        ops.add("Count", &Target::Count);
        ops.add("Volume", &Target::Volume);
        ops.add("Say", &Target::Say);
        ops.add("Toggle", &Target::Toggle);
        ops.add("Die", &Target::Die);
        ops.add("Dying", &Target::Dying);
    }
    void Ping() { note("Ping"); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    void Volume(float v) { note("Volume " + std::to_string(v)); }
    void Say(const std::string& s) { note("Say " + s); }
    void Toggle(bool on) { note(on ? "Toggle on" : "Toggle off"); }
    void Die() { note("Die"); }
    // Returns a routine instead of finishing at once. The caller by name never sees that object:
    // the operation call itself has to start it.
    Routine Dying() {
        note("dying starts");
        co_await WaitSeconds{1.0f};
        note("dying ends");
    }

    // Appends the frame number, as in "Ping @2". Tests that do not care about the frame cut the
    // text off before the " @".
    void note(const std::string& s) {
        calls.push_back(s + " @" + std::to_string(runtime().time().frameCount));
    }
};

// Derived types inherit their base's operations and add their own.
class Special : public Target {
public:
    // This static function hides the base's, so the base table has to be filled in by an explicit
    // call. Without it Special would know Extra but not Ping.
    static void describe(OperationTable& ops) {
        Target::describe(ops);
        ops.add("Extra", &Special::Extra);
    }
    void Extra() { note("Extra"); }
};

class CallsTest : public ::testing::Test {
protected:
    // The order matters: members are initialised from top to bottom, and the entity and component
    // references below are created from this runtime.
    Runtime rt;
    Entity& e = rt.createEntity("deer");
    Target& t = e.addComponent<Target>();
};

}  // namespace

TEST_F(CallsTest, InvokeWithZeroDelayRunsOnTheNextFrameNotInsideTheCall) {
    rt.step(kFrame);  // frame 1
    t.invoke("Ping", 0);
    EXPECT_TRUE(t.calls.empty());
    rt.step(kFrame);  // frame 2
    EXPECT_EQ(t.calls, std::vector<std::string>{"Ping @2"});
}

TEST_F(CallsTest, InvokeCountsScaledTimeAndStandsStillAtTimeScaleZero) {
    t.invoke("Ping", 0.5f);
    // Four steps bring the clock to 0.4, short of the 0.5 due time. The ten seconds at scale zero
    // add nothing, so a single further step of 0.1 makes the call due.
    rt.run(0.4f, 0.1f);
    EXPECT_TRUE(t.calls.empty());
    rt.setTimeScale(0);
    rt.run(10.0f, 0.1f);
    EXPECT_TRUE(t.calls.empty());
    rt.setTimeScale(1);
    rt.step(0.1f);
    EXPECT_EQ(t.calls.size(), 1u);
}

TEST_F(CallsTest, InvokeCanBeCancelledAndDiesWithItsEntity) {
    t.invoke("Ping", 0.1f);
    EXPECT_TRUE(t.isInvoking("Ping"));
    t.cancelInvoke("Ping");
    EXPECT_FALSE(t.isInvoking("Ping"));
    Entity& other = rt.createEntity("other");
    Target& o = other.addComponent<Target>();
    o.invoke("Ping", 0.2f);
    // The entity goes with a call still pending on it. Its recorder is destroyed too, so after the
    // run only the first target's list can be read.
    rt.destroy(other);
    rt.run(1.0f, 0.1f);
    EXPECT_TRUE(t.calls.empty());
}

TEST_F(CallsTest, InvokeRepeatingCallsAtItsRate) {
    // The first call comes after 0.1 s and the others follow 0.25 s apart. A fifth would fall due
    // at 1.1 s, past the end of the run.
    t.invokeRepeating("Ping", 0.1f, 0.25f);
    rt.run(1.0f, 0.05f);
    EXPECT_EQ(t.calls.size(), 4u);  // 0.1, 0.35, 0.6, 0.85
}

TEST_F(CallsTest, InvokesRunInTheOrderTheyFallDue) {
    // Queued with the later one first, so that plain insertion order would fail the test.
    t.invoke("Say", 0.3f, std::string("late"));
    t.invoke("Say", 0.1f, std::string("early"));
    rt.run(0.5f, 0.1f);
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[0].substr(0, 9), "Say early");
    EXPECT_EQ(t.calls[1].substr(0, 8), "Say late");
}

TEST_F(CallsTest, UnknownOperationIsALoggedErrorNotASilentNoOp) {
    LogCapture log;
    t.invoke("Nope", 0);
    EXPECT_FALSE(t.callOperation("Nope"));
    EXPECT_FALSE(e.sendMessage("Nope"));
    // One error each from invoke, callOperation and sendMessage. No step has run, so invoke must
    // look the name up when it is called, not when the delay is over.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
}

TEST_F(CallsTest, ArgumentsConvertOnlyWhereThatIsSafe) {
    struct Case {
        const char* op;
        Arg arg;
        bool ok;
        const char* call;
    };
    // An int widens to a float, but 1.5 is not cut down to an int, a number is not turned into
    // text, and an empty argument does not stand in for a missing int. A refused case must return
    // false.
    const Case cases[] = {
        {"Count", Arg{3}, true, "Count 3"},
        {"Volume", Arg{2}, true, "Volume 2.000000"},
        {"Volume", Arg{0.5f}, true, "Volume 0.500000"},
        {"Say", Arg{std::string("hi")}, true, "Say hi"},
        {"Toggle", Arg{true}, true, "Toggle on"},
        {"Ping", Arg{7}, true, "Ping"},  // a parameterless operation ignores the argument
        {"Count", Arg{}, false, ""},
        {"Count", Arg{1.5f}, false, ""},
        {"Say", Arg{4}, false, ""},
    };
    LogCapture log;
    for (const Case& c : cases) {
        t.calls.clear();
        EXPECT_EQ(t.callOperation(c.op, c.arg), c.ok) << c.op;
        if (c.ok) {
            ASSERT_EQ(t.calls.size(), 1u) << c.op;
            EXPECT_EQ(t.calls[0].substr(0, t.calls[0].find(" @")), c.call);
        }
    }
}

TEST_F(CallsTest, SendMessageReachesEveryComponentWithTheOperation) {
    // Two components of the same type on one entity: the message must not stop at the first that
    // takes it.
    Target& second = e.addComponent<Target>();
    EXPECT_TRUE(e.sendMessage("Die"));
    EXPECT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(CallsTest, SendMessageUpwardsClimbsTheParents) {
    Entity& head = rt.createEntity("Head", &e.transform());
    EXPECT_TRUE(head.sendMessageUpwards("Die"));
    EXPECT_EQ(t.calls.size(), 1u);
    LogCapture log;
    EXPECT_FALSE(head.sendMessage("Die"));  // the head itself has no receiver
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    // The last argument says whether a receiver is required. With false the call still returns
    // false but logs nothing, so the error count stays at one.
    EXPECT_FALSE(head.sendMessage("Die", {}, false));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(CallsTest, DerivedTypesKeepTheirBaseOperations) {
    Special& s = rt.createEntity("stag").addComponent<Special>();
    EXPECT_TRUE(s.callOperation("Ping"));
    EXPECT_TRUE(s.callOperation("Extra"));
    // Adding to the derived type's table must leave the base type's table as it was.
    EXPECT_FALSE(t.callOperation("Extra", {}, false));
}

TEST_F(CallsTest, BindingCallsItsTargetWithItsArgumentOrTheControlValue) {
    // The first binding carries its own argument. The second has the flag set that makes it pass
    // on the value given to invoke, here 0.25, in place of its stored empty one.
    Binding fixed{Handle<Component>(&t), "Count", Arg{5}};
    Binding live{Handle<Component>(&t), "Volume", Arg{}, true};
    EXPECT_TRUE(fixed.invoke());
    EXPECT_TRUE(live.invoke(Arg{0.25f}));
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[0].substr(0, 7), "Count 5");
    EXPECT_EQ(t.calls[1].substr(0, 15), "Volume 0.250000");
    rt.destroy(e);
    // Destruction happens at the end of a frame, so the handle empties only after this step. The
    // binding then reports an error instead of calling into a dead component.
    rt.step(kFrame);
    LogCapture log;
    EXPECT_FALSE(fixed.invoke());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(CallsTest, AnOperationReturningARoutineStartsIt) {
    e.sendMessage("Dying");
    // The routine's first part has already run inside sendMessage. Its ending needs the full
    // second of waiting, which the 1.1 s run covers.
    EXPECT_EQ(t.calls.size(), 1u);
    rt.run(1.1f, 0.1f);
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(t.calls[1].substr(0, 10), "dying ends");
}

// --- routines -------------------------------------------------------------------------------

namespace {

class Walker : public Behavior {
public:
    std::vector<std::string> log;
    Routine walk() {
        log.push_back("step 1");
        co_await NextFrame{};
        log.push_back("step 2");
        co_await WaitSeconds{0.5f};
        log.push_back("step 3");
    }
    Routine inner() {
        log.push_back("inner begins");
        co_await WaitSeconds{0.2f};
        log.push_back("inner ends");
    }
    Routine outer() {
        log.push_back("outer begins");
        co_await inner();
        log.push_back("outer ends");
    }
    // Destroys its own entity while the coroutine is still running, then suspends. The runtime has
    // to discard the suspended routine rather than resume it on a component that is gone.
    Routine selfDestruct() {
        log.push_back("before");
        runtime().destroy(entity());
        co_await NextFrame{};
        log.push_back("after");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Runtime rt;
    Entity& e = rt.createEntity("walker");
    Walker& w = e.addComponent<Walker>();
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    RoutineHandle h = w.startRoutine(w.walk());
    EXPECT_EQ(w.log, std::vector<std::string>{"step 1"});
    EXPECT_TRUE(h.running());
    // The next frame resumes the routine, which then begins its 0.5 s wait. Four steps of 0.1
    // leave it waiting, and the fifth finishes it. The scheduler must then hold no leftover entry.
    rt.step(0.1f);
    EXPECT_EQ(w.log.back(), "step 2");
    rt.run(0.4f, 0.1f);
    EXPECT_EQ(w.log.back(), "step 2");
    rt.step(0.1f);
    EXPECT_EQ(w.log.back(), "step 3");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(rt.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsStandsStillAtTimeScaleZero) {
    w.startRoutine(w.walk());
    rt.step(0.1f);
    rt.setTimeScale(0);
    rt.run(3.0f, 0.1f);
    EXPECT_EQ(w.log.back(), "step 2");
    rt.setTimeScale(1);
    rt.run(0.5f, 0.1f);
    EXPECT_EQ(w.log.back(), "step 3");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    w.startRoutine(w.outer());
    std::vector<std::string> want = {"outer begins", "inner begins"};
    // The awaited routine also runs up to its first wait within the start call, so both opening
    // lines are there before any frame.
    EXPECT_EQ(w.log, want);
    rt.run(0.3f, 0.1f);
    want = {"outer begins", "inner begins", "inner ends", "outer ends"};
    EXPECT_EQ(w.log, want);
}

TEST_F(RoutineTest, RoutinesEndWhenTheirEntityIsDeactivated) {
    RoutineHandle h = w.startRoutine(w.walk());
    // Deactivation ends the routine at once, without waiting for a step. Activating the entity
    // again does not bring it back, so the log stays at one line.
    e.setActive(false);
    EXPECT_FALSE(h.running());
    e.setActive(true);
    rt.run(1.0f, 0.1f);
    EXPECT_EQ(w.log, std::vector<std::string>{"step 1"});
}

TEST_F(RoutineTest, RoutinesEndWhenTheirEntityIsDestroyedEvenFromInside) {
    RoutineHandle h = w.startRoutine(w.selfDestruct());
    // The walker's log dies with the entity, so this test can look only at handles afterwards.
    // Both kinds must remain readable once their object is gone.
    Handle<Entity> he(&e);
    rt.step(0.1f);
    rt.step(0.1f);
    EXPECT_FALSE(he);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StopEndsARoutineAndAnInactiveEntityCannotStartOne) {
    RoutineHandle h = w.startRoutine(w.walk());
    w.stopRoutine(h);
    EXPECT_FALSE(h.running());
    rt.run(1.0f, 0.1f);
    EXPECT_EQ(w.log.size(), 1u);
    e.setActive(false);
    LogCapture log;
    // Starting on an inactive entity yields a handle that is not running, and an error, so callers
    // can test the handle without a special case.
    EXPECT_FALSE(w.startRoutine(w.walk()).running());
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// --- time and posted tasks -----------------------------------------------------------------

TEST(TimeTest, ScaledTimeFollowsTheScaleAndLongFramesAreCut) {
    Runtime rt;
    rt.step(0.1f);
    rt.setTimeScale(0.5f);
    rt.step(0.1f);
    // The cut comes before the scale: 2 s becomes 1/3 s unscaled, and half of that, 1/6 s, is
    // added to the scaled time.
    rt.step(2.0f);  // cut to 1/3 s
    const Time& t = rt.time();
    EXPECT_NEAR(t.unscaledTime, 0.1 + 0.1 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(t.time, 0.1 + 0.05 + 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(t.deltaTime, 1.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(t.unscaledDeltaTime, 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(t.frameCount, 3u);
    // A negative scale is held at zero, so time cannot run backwards.
    rt.setTimeScale(-1);
    EXPECT_EQ(rt.time().timeScale, 0.0f);
}

namespace {
class Stepper : public Behavior {
public:
    int fixed = 0, frames = 0;
    void onFixedStep() override { ++fixed; }
    void onFrame() override { ++frames; }
};
}  // namespace

TEST(TimeTest, FixedStepsFollowScaledTime) {
    Runtime rt;
    Stepper& s = rt.createEntity("s").addComponent<Stepper>();
    rt.run(1.0f, 1.0f / 60);
    // Sixty frames make one second, and fifty fixed steps in it mean a step of 0.02 s. Some frames
    // therefore run no fixed step. At scale zero the count stops growing.
    EXPECT_EQ(s.frames, 60);
    EXPECT_EQ(s.fixed, 50);
    rt.setTimeScale(0);
    rt.run(1.0f, 1.0f / 60);
    EXPECT_EQ(s.fixed, 50);
}

TEST(TaskQueueTest, TasksPostedFromOtherThreadsRunOnTheGameThreadInOrder) {
    Runtime rt;
    std::vector<int> seen;
    std::thread::id gameThread = std::this_thread::get_id();
    bool allOnGameThread = true;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is captured by value because the loop moves on before the task runs. The
            // vector and the flag are captured by reference and need no lock, since the tasks
            // touch them during the step on the game thread.
            rt.post([&, i] {
                seen.push_back(i);
                allOnGameThread = allOnGameThread && std::this_thread::get_id() == gameThread;
            });
        }
    });
    // Joining first makes sure that the hundred tasks are queued before the step. The list is
    // still empty then, which shows that post does not run a task itself.
    poster.join();
    EXPECT_TRUE(seen.empty());
    rt.step(kFrame);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(allOnGameThread);
}
