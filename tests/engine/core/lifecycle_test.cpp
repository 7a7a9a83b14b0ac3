/*
 * Checks when a Runtime calls component hooks and when entities, components and scenes come and
 * go. Most tests build a few entities, advance the runtime with step or run, and compare the hook
 * calls that Recorder wrote to a shared list with the exact order wanted. Destruction and scene
 * changes are asked for at one moment and carried out at the end of a frame, so many tests look
 * both before and after a step. The asynchronous loads add a worker thread, held back or waited
 * for so that the outcome does not depend on timing. The last tests watch freed memory for late
 * writes and count the frames of long runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Shared by all Recorders, so the order of calls across entities can be read from one list. It is
// global, and the fixture empties it before each test.
std::vector<std::string> gEvents;

// Records every hook with its entity's name.
class Recorder : public Behavior {
  public:
    // There is no onFixedStep here on purpose of the hook list test below, which expects this type
    // to be on the frame lists but not on the fixed one.
    void onWake() override { note("wake"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    // An entry reads "a:wake": the entity's name, a colon, the hook. Entities with the same name
    // cannot be told apart in the list.
    void note(const char* what) { gEvents.push_back(entity().name() + ":" + what); }
};

// Runs a function in its frame hook.
class FrameHook : public Behavior {
  public:
    std::function<void()> onEachFrame;
    // The function must be set before the first frame, since calling an empty std::function
    // throws. addComponentWith is the place to do it.
    void onFrame() override { onEachFrame(); }
};

// Has no frame hooks at all.
class Quiet : public Behavior {};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { gEvents.clear(); }
    Runtime rt;
};

}  // namespace

TEST_F(LifecycleTest, SceneBuildWakesEverythingBeforeAnyStart) {
    rt.addScene({"A", nullptr, [](Runtime& r, std::any&) {
                     r.createEntity("a").addComponent<Recorder>();
                     r.createEntity("b").addComponent<Recorder>();
                 }});
    // The scene is built inside this call, so the wake and enable entries are already in the list
    // before the first step.
    ASSERT_TRUE(rt.loadSceneNow(0));
    rt.step(1.0f / 60);
    // Wake and enable come as a pair for each entity as it is built. Start, frame and late each
    // run through both entities before the next phase begins.
    std::vector<std::string> want = {"a:wake",  "a:enable", "b:wake",  "b:enable", "a:start",
                                     "b:start", "a:frame",  "b:frame", "a:late",   "b:late"};
    EXPECT_EQ(gEvents, want);
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstFrameHook) {
    rt.createEntity("a").addComponent<Recorder>();
    rt.step(0.1f);
    // The second step shows that start is not repeated.
    rt.step(0.1f);
    std::vector<std::string> want = {"a:wake", "a:enable", "a:start", "a:frame",
                                     "a:late", "a:frame",  "a:late"};
    EXPECT_EQ(gEvents, want);
}

TEST_F(LifecycleTest, InactiveEntityWakesOnFirstActivation) {
    Entity& e = rt.createEntity("a");
    // Comes before the component is added: on an active entity the component would wake at once.
    e.setActive(false);
    e.addComponent<Recorder>();
    rt.step(0.1f);
    EXPECT_TRUE(gEvents.empty());
    e.setActive(true);
    rt.step(0.1f);
    std::vector<std::string> want = {"a:wake", "a:enable", "a:start", "a:frame", "a:late"};
    EXPECT_EQ(gEvents, want);
}

TEST_F(LifecycleTest, InactiveParentKeepsChildAsleep) {
    Entity& parent = rt.createEntity("p");
    parent.setActive(false);
    Entity& child = rt.createEntity("c", &parent.transform());
    child.addComponent<Recorder>();
    // The child's own flag stays true; it is the parent that makes it inactive in the hierarchy.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    rt.step(0.1f);
    EXPECT_TRUE(gEvents.empty());
    parent.setActive(true);
    // No step in between: waking happens inside setActive, and wake is the first hook the child
    // gets.
    EXPECT_EQ(gEvents.front(), "c:wake");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoFrameHookAndEnableDisablePair) {
    auto& r = rt.createEntity("a").addComponent<Recorder>();
    rt.step(0.1f);
    gEvents.clear();
    r.setEnabled(false);
    rt.step(0.1f);
    r.setEnabled(true);
    rt.step(0.1f);
    // The step taken while disabled adds nothing between disable and enable, and enabling again
    // brings no second start.
    std::vector<std::string> want = {"a:disable", "a:enable", "a:frame", "a:late"};
    EXPECT_EQ(gEvents, want);
}

TEST_F(LifecycleTest, ComponentCreatedDisabledStartsWhenFirstEnabled) {
    // The function given to addComponentWith runs before the component is enabled, so switching it
    // off there leaves out the enable hook. Wake still runs, as the entity is active.
    auto& r = rt.createEntity("a").addComponentWith<Recorder>([](Recorder& c) { c.setEnabled(false); });
    rt.step(0.1f);
    std::vector<std::string> want = {"a:wake"};
    EXPECT_EQ(gEvents, want);
    r.setEnabled(true);
    rt.step(0.1f);
    want = {"a:wake", "a:enable", "a:start", "a:frame", "a:late"};
    EXPECT_EQ(gEvents, want);
}

TEST_F(LifecycleTest, ComponentWithoutFrameHooksIsOnNoFrameList) {
    // The flags belong to the type and tell which hooks it overrides. Quiet overrides none, so it
    // costs no call per frame.
    EXPECT_FALSE(componentType<Quiet>().hooks.frame);
    EXPECT_FALSE(componentType<Quiet>().hooks.lateFrame);
    EXPECT_FALSE(componentType<Quiet>().hooks.fixedStep);
    EXPECT_TRUE(componentType<Recorder>().hooks.frame);
    EXPECT_FALSE(componentType<Recorder>().hooks.fixedStep);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameThenHandlesReadNone) {
    Entity& parent = rt.createEntity("p");
    Entity& child = rt.createEntity("c", &parent.transform());
    auto& rec = child.addComponent<Recorder>();
    Handle<Entity> hp(&parent), hc(&child);
    Handle<Recorder> hr(&rec);
    rt.step(0.1f);
    gEvents.clear();
    // Asked for between two steps, so the frame that has to end is the next one. The child still
    // gets its frame and late hooks there, and only then disable and destroy.
    rt.destroy(parent);
    EXPECT_TRUE(hp);  // still there until the frame ends
    rt.step(0.1f);
    EXPECT_FALSE(hp);
    // The child was not destroyed by name; it goes with its parent, and its component with it.
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
    EXPECT_EQ(rt.find("c"), nullptr);
    std::vector<std::string> want = {"c:frame", "c:late", "c:disable", "c:destroy"};
    EXPECT_EQ(gEvents, want);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTimeAndStandsStillAtScaleZero) {
    Entity& e = rt.createEntity("a");
    Handle<Entity> h(&e);
    rt.destroy(e, 0.5f);
    // 0.4 s of the 0.5 s delay pass here. The 5 s at scale zero add nothing, and the last 0.2 s
    // bring the count to 0.6, past the delay.
    rt.run(0.4f, 0.1f);
    EXPECT_TRUE(h);
    rt.setTimeScale(0);
    rt.run(5.0f, 0.1f);
    EXPECT_TRUE(h);
    rt.setTimeScale(1);
    rt.run(0.2f, 0.1f);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheEntity) {
    Entity& e = rt.createEntity("a");
    auto& rec = e.addComponent<Recorder>();
    Handle<Recorder> h(&rec);
    rt.step(0.1f);
    // This overload takes the component, not its entity, so the entity must still be found under
    // its name afterwards.
    rt.destroy(rec);
    rt.step(0.1f);
    EXPECT_FALSE(h);
    EXPECT_EQ(e.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(rt.find("a"), &e);
}

TEST_F(LifecycleTest, InstantiateDeepCopiesAndWakesTheCopies) {
    Entity& original = rt.createEntity("deer");
    original.setTag("Flesh");
    original.setLayer(8);
    Entity& head = rt.createEntity("Head", &original.transform());
    head.transform().setLocalPosition({0, 1, 0.5f});
    head.addComponent<Recorder>();
    // Drops the original's own wake and enable, so the entries compared below can only be the
    // copy's, which has the same name.
    gEvents.clear();
    Entity& copy = rt.instantiate(original, nullptr, {10, 0, 0}, Quaternion::euler(0, 90, 0));
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.tag(), "Flesh");
    EXPECT_EQ(copy.layer(), 8);
    Transform* copyHead = copy.transform().find("Head");
    ASSERT_NE(copyHead, nullptr);
    EXPECT_NE(copyHead, &head.transform());
    // The turn of 90 degrees about y takes the head's local (0, 1, 0.5) to (0.5, 1, 0); adding the
    // copy's position (10, 0, 0) gives (10.5, 1, 0).
    Vector3 p = copyHead->position();
    EXPECT_NEAR(p.x, 10.5f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    std::vector<std::string> want = {"Head:wake", "Head:enable"};
    EXPECT_EQ(gEvents, want);
}

TEST_F(LifecycleTest, SceneLoadReplacesEverythingButKeptEntitiesAtTheEndOfTheFrame) {
    rt.addScene({"Main Menue", nullptr, [](Runtime& r, std::any&) { r.createEntity("menu"); }});
    rt.addScene({"Game", nullptr, [](Runtime& r, std::any&) { r.createEntity("level"); }});
    ASSERT_TRUE(rt.loadSceneNow(0));
    Entity& ads = rt.createEntity("ads");
    // The mark is needed because the entity would otherwise go with the old scene, as the menu
    // does.
    rt.keepAcrossLoads(ads);
    // True means that the load was accepted, not that it has happened.
    ASSERT_TRUE(rt.loadScene("Game"));
    EXPECT_NE(rt.find("menu"), nullptr);  // nothing changes before the frame ends
    rt.step(0.1f);
    EXPECT_EQ(rt.find("menu"), nullptr);
    EXPECT_NE(rt.find("level"), nullptr);
    // The address is compared too: the kept entity is the same object, not one made again.
    EXPECT_EQ(rt.find("ads"), &ads);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_EQ(rt.activeSceneName(), "Game");
}

TEST_F(LifecycleTest, UnknownSceneIsAClearErrorAndChangesNothing) {
    LogCapture log;
    rt.addScene({"Main Menue", nullptr, [](Runtime& r, std::any&) { r.createEntity("menu"); }});
    EXPECT_FALSE(rt.loadScene(3));
    EXPECT_FALSE(rt.loadScene("Nowhere"));
    // One error for each refused call, by index and by name.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressThenCompletesAtTheEndOfAFrame) {
    // Holds the worker in the middle of its work until the test lets it go, so the half-way state
    // can be looked at without a race.
    std::atomic<bool> release{false};
    rt.addScene({"Menu", nullptr, [](Runtime& r, std::any&) { r.createEntity("menu"); }});
    rt.addScene({"Game",
                 [&](ProgressSink progress) -> std::any {
                     progress(0.5f);
                     while (!release.load()) std::this_thread::yield();
                     progress(1.0f);
                     // What the work returns reaches the scene's builder as its std::any, here the
                     // name of the entity to create.
                     return std::string("terrain");
                 },
                 [](Runtime& r, std::any& data) { r.createEntity(std::any_cast<std::string>(data)); }});
    ASSERT_TRUE(rt.loadSceneNow(0));
    auto op = rt.loadSceneAsync(1);
    while (op->progress() < 0.45f) std::this_thread::yield();
    // The work's own progress fills the first nine tenths: 0.5 reported reads as 0.5 * 0.9 = 0.45.
    // The last tenth comes when the new scene has taken over.
    EXPECT_NEAR(op->progress(), 0.45f, 1e-6f);
    // A frame may end while the work is still going on: the step returns and the old scene stays.
    rt.step(0.1f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(rt.find("menu"), nullptr);
    release = true;
    while (op->progress() < 0.9f) std::this_thread::yield();
    rt.step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt.find("menu"), nullptr);
    EXPECT_NE(rt.find("terrain"), nullptr);
}

// Recorded and replayed runs: the new scene arrives at the end of the frame that started the
// load, however long the heavy work takes.
TEST_F(LifecycleTest, ALoadThatWaitsForItsWorkTakesOverAtTheEndOfItsFirstFrame) {
    rt.setLoadsWaitForWork(true);
    rt.addScene({"Menu", nullptr, [](Runtime& r, std::any&) { r.createEntity("menu"); }});
    rt.addScene({"Game",
                 [](ProgressSink) -> std::any {
                     // Long enough that a step which did not wait for the work would return before
                     // it is finished.
                     std::this_thread::sleep_for(std::chrono::milliseconds(50));
                     return std::string("terrain");
                 },
                 [](Runtime& r, std::any& data) { r.createEntity(std::any_cast<std::string>(data)); }});
    ASSERT_TRUE(rt.loadSceneNow(0));
    auto op = rt.loadSceneAsync(1);
    EXPECT_NE(rt.find("menu"), nullptr) << "nothing changes before the frame ends";
    rt.step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(rt.find("terrain"), nullptr);
    EXPECT_EQ(rt.find("menu"), nullptr);
}

// Without worker threads the heavy work runs on the game thread: never inside the call or the
// frame that asked for it (that frame draws the old scene and a progress of 0), at the end of the
// next one, where the new scene takes over; waiting loads take over at the end of their first
// frame, as with a joined worker.
TEST_F(LifecycleTest, WithoutWorkerThreadsTheWorkRunsOnTheGameThreadAFrameLater) {
    for (const bool wait : {false, true}) {
        Runtime r;
        r.setWorkerThreads(false);
        r.setLoadsWaitForWork(wait);
        // A default id stands for no thread, so it also tells that the work has not run yet.
        std::thread::id workedOn;
        r.addScene({"Menu", nullptr, [](Runtime& rt2, std::any&) { rt2.createEntity("menu"); }});
        r.addScene({"Game",
                    [&](ProgressSink progress) -> std::any {
                        workedOn = std::this_thread::get_id();
                        progress(0.5f);
                        return std::string("terrain");
                    },
                    [](Runtime& rt2, std::any& data) { rt2.createEntity(std::any_cast<std::string>(data)); }});
        ASSERT_TRUE(r.loadSceneNow(0));
        auto& menu = *r.find("menu");
        std::shared_ptr<AsyncOperation> op;
        // The load is asked for from inside a frame hook, because the rule under test speaks of
        // the frame that asked.
        menu.addComponentWith<FrameHook>([&](FrameHook& h) {
            h.onEachFrame = [&] {
                // Asks once only: the menu lives through the next frame when loads do not wait,
                // and its hook runs again.
                if (!op) op = r.loadSceneAsync(1);
            };
        });
        r.step(0.1f);
        EXPECT_EQ(workedOn, wait ? std::this_thread::get_id() : std::thread::id{}) << "wait " << wait;
        EXPECT_EQ(op->isDone(), wait);
        EXPECT_EQ(r.find("terrain") != nullptr, wait);
        if (!wait) {
            // Still 0 although the work reports 0.5 when it runs: it has not begun by the end of
            // the asking frame.
            EXPECT_FLOAT_EQ(op->progress(), 0.0f);
            r.step(0.1f);
            EXPECT_EQ(workedOn, std::this_thread::get_id());
        }
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(r.find("menu"), nullptr);
        EXPECT_NE(r.find("terrain"), nullptr);
    }
}

// Pictures of a load: every step the work reports is what a whole frame sees, however fast the
// work runs, so a loading bar grows through each of them.
TEST_F(LifecycleTest, ALoadThatShowsEveryStepHoldsEachStepForAFrame) {
    // Reads the progress from within a frame, as a loading bar would, so it sees what the frame
    // sees and not what passes between frames.
    struct ProgressReader : System {
        std::shared_ptr<AsyncOperation> op;
        std::vector<float> seen;
        void onFrame(Runtime&) override {
            if (op) seen.push_back(op->progress());
        }
    };
    // The runtime takes ownership; the reference stays usable for as long as the runtime keeps the
    // system.
    auto& reader = rt.addSystem(std::make_unique<ProgressReader>());
    rt.setLoadsShowEveryStep(true);
    rt.addScene({"Menu", nullptr, [](Runtime& r, std::any&) { r.createEntity("menu"); }});
    rt.addScene({"Game",
                 [](ProgressSink progress) -> std::any {
                     // Reports all three steps without a pause, so without the setting a frame
                     // could miss some of them.
                     for (float p : {0.25f, 0.5f, 0.75f}) progress(p);
                     return {};
                 },
                 [](Runtime& r, std::any&) { r.createEntity("terrain"); }});
    ASSERT_TRUE(rt.loadSceneNow(0));
    reader.op = rt.loadSceneAsync(1);
    // The limit of 200 frames makes a load that never completes fail the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 200 && !reader.op->isDone(); ++frame) {
        rt.step(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(reader.op->isDone());
    EXPECT_NE(rt.find("terrain"), nullptr);
    for (float step : {0.25f, 0.5f, 0.75f}) {
        // The floats are compared exactly, so the progress must be the very product: a step of
        // 0.25 is looked for as 0.25 * 0.9 = 0.225.
        EXPECT_NE(std::find(reader.seen.begin(), reader.seen.end(), step * 0.9f), reader.seen.end()) << step;
    }
}

// Heavy work that throws fails the load with its reason, asynchronously or not; the old scene
// stays and the failed load never becomes done.
TEST_F(LifecycleTest, APreparationThatThrowsFailsTheLoadAndKeepsTheOldScene) {
    LogCapture log;
    rt.addScene({"Menu", nullptr, [](Runtime& r, std::any&) { r.createEntity("menu"); }});
    rt.addScene(
        {"Game",
         [](ProgressSink) -> std::any { throw std::runtime_error("level_03.json: level 3: tag: missing"); },
         [](Runtime& r, std::any&) { r.createEntity("level"); }});
    ASSERT_TRUE(rt.loadSceneNow(0));
    // The work throws before it reports anything, yet the wait below ends: a failed load's
    // progress goes up to 0.9 as well.
    auto op = rt.loadSceneAsync(1);
    while (op->progress() < 0.9f) std::this_thread::yield();
    rt.step(0.1f);
    // One more frame, to show that the failed load does not complete later on.
    rt.step(0.1f);
    EXPECT_TRUE(op->failed());
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->error(), "level_03.json: level 3: tag: missing");
    EXPECT_NE(rt.find("menu"), nullptr);
    EXPECT_EQ(rt.find("level"), nullptr);
    EXPECT_EQ(rt.activeSceneIndex(), 0);

    // Loading at once runs the same work; the exception does not reach the caller but turns into a
    // false result.
    EXPECT_FALSE(rt.loadSceneNow(1));
    EXPECT_NE(rt.find("menu"), nullptr);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    // One error for each of the two attempts.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "scene 'Game' could not be prepared: level_03.json"));
}

TEST_F(LifecycleTest, LookupsByNameTagAndType) {
    Entity& a = rt.createEntity("Player");
    a.setTag("ScriptManager");
    Entity& b = rt.createEntity("Player");
    b.setTag("ScriptManager");
    Entity& hidden = rt.createEntity("Hidden");
    hidden.setTag("ScriptManager");
    hidden.addComponent<Quiet>();
    // Inactive, so it must be left out of the lookups by name and tag, and counted by type only on
    // request.
    hidden.setActive(false);
    Entity& child = rt.createEntity("Gun", &a.transform());
    auto& q = child.addComponent<Quiet>();

    // Two entities have this name and the one created first is returned; the tag lookup below does
    // the same.
    EXPECT_EQ(rt.find("Player"), &a);
    EXPECT_EQ(rt.find("Hidden"), nullptr);
    EXPECT_EQ(rt.find("Player/Gun"), &child);
    EXPECT_EQ(rt.findWithTag("ScriptManager"), &a);
    // The two players; the hidden entity has the tag too but is inactive.
    EXPECT_EQ(rt.findAllWithTag("ScriptManager").size(), 2u);
    EXPECT_EQ(rt.findObjectOfType<Quiet>(), &q);
    // With true, inactive ones count as well: the gun's component and the hidden entity's.
    EXPECT_EQ(rt.findObjectsOfType<Quiet>(true).size(), 2u);
    EXPECT_EQ(a.getComponentInChildren<Quiet>(), &q);
    EXPECT_EQ(child.getComponentInParent<Quiet>(), &q);
    // Looks at the entity itself only, not at its children, where the component is.
    EXPECT_EQ(a.getComponent<Quiet>(), nullptr);
}

TEST_F(LifecycleTest, LayerOutsideRangeIsRefused) {
    LogCapture log;
    Entity& e = rt.createEntity("a");
    e.setLayer(15);
    // Refused with an error, and the layer set before stays: 15, neither 32 nor a value cut to
    // fit.
    e.setLayer(32);
    EXPECT_EQ(e.layer(), 15);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

namespace {

// Its freed blocks stay mapped and filled with a pattern, so a later write into one shows.
class Poisoned : public Behavior {
  public:
    static constexpr unsigned char kPoison = 0xA5;
    struct Block {
        void* at;
        size_t size;
    };
    static std::vector<Block>& freed() {
        static std::vector<Block> blocks;
        return blocks;
    }
    static void* operator new(size_t size) { return ::operator new(size); }
    // Runs after the destructor. It fills the block and notes it down but does not give it back,
    // so the allocator cannot hand the same memory out again and hide a late write.
    static void operator delete(void* at, size_t size) {
        std::memset(at, kPoison, size);
        freed().push_back({at, size});
    }
    static bool anyFreedBlockWritten() {
        for (const Block& b : freed()) {
            const auto* bytes = static_cast<const unsigned char*>(b.at);
            // One byte that differs from the pattern is enough to prove a write after the block
            // was freed.
            if (std::any_of(bytes, bytes + b.size, [](unsigned char x) { return x != kPoison; })) return true;
        }
        return false;
    }
    static void releaseFreed() {
        // Calls the global operator, which really frees; the class's own would only fill the block
        // again.
        for (const Block& b : freed()) ::operator delete(b.at);
        freed().clear();
    }
    // Empty, but overriding these hooks puts the type on the runtime's frame lists, which are
    // where a stale pointer could stay.
    void onFixedStep() override {}
    void onFrame() override {}
    void onLateFrame() override {}
};

// Runs `act` once, in the hook named by `hook`.
class OneHook : public Behavior {
  public:
    std::string hook;
    std::function<void()> act;
    void onStart() override { fire("start"); }
    void onFixedStep() override { fire("fixed"); }
    void onFrame() override {
        fire("frame");
        // Hands the action to the scheduler with no delay instead of running it here. The exchange
        // empties act, so the next frame does not schedule it again.
        if (hook == "scheduled" && act) runtime().scheduler().after(0, control(), std::exchange(act, nullptr));
    }
    void onLateFrame() override { fire("late"); }

  private:
    void fire(const char* name) {
        // Empties act before calling it, so the action runs once even if the hook is called again.
        if (hook == name && act) std::exchange(act, nullptr)();
    }
};

}  // namespace

TEST_F(LifecycleTest, AComponentAddedAndDestroyedInOneFrameIsNeverTouchedAgain) {
    for (const char* hook : {"start", "fixed", "frame", "late", "scheduled"}) {
        SCOPED_TRACE(hook);
        {
            Runtime runtime;
            // Shorter than the 0.1 s frames stepped below, so the fixed hook gets its turn too.
            runtime.time().fixedDeltaTime = 0.02f;
            Entity& host = runtime.createEntity("host");
            auto& driver = host.addComponent<OneHook>();
            driver.hook = hook;
            driver.act = [&runtime, &host] { runtime.destroy(host.addComponent<Poisoned>()); };
            // Steps until the block has been freed, three frames at most, since the hooks differ
            // in when the action runs.
            for (int frame = 0; frame < 3 && Poisoned::freed().empty(); ++frame) runtime.step(0.1f);
            EXPECT_EQ(host.getComponent<Poisoned>(), nullptr);
            ASSERT_EQ(Poisoned::freed().size(), 1u) << "added and destroyed";
            // Two more frames give a pointer left on a list the chance to be used before the
            // pattern is checked.
            runtime.step(0.1f);
            runtime.step(0.1f);
            EXPECT_FALSE(Poisoned::anyFreedBlockWritten());
        }
        // After the runtime's scope has closed, so no runtime is left that could reach into the
        // blocks. The list is empty again for the next hook, which expects exactly one entry.
        Poisoned::releaseFreed();
    }
}

TEST_F(LifecycleTest, RunStepsTheWholeFramesThatFitItsTime) {
    struct Case {
        float seconds, frame;
        uint64_t frames;
    };
    // Long runs, where a float sum of frame lengths drifts by a frame either way.
    for (const Case& c : {Case{2, 1.0f / 60, 120}, Case{40, 1.0f / 60, 2400}, Case{3, 0.02f, 150},
                          Case{600, 1.0f / 60, 36000}, Case{0.45f, 1.0f / 60, 27}, Case{0.05f, 0.02f, 3},
                          Case{0, 0.1f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.frame);
        Runtime runtime;
        runtime.run(c.seconds, c.frame);
        // A fresh runtime counts from 0, so this is the number of steps run took: 40 s at 60
        // frames a second are 2,400. A part of a frame can count as well: 0.05 s at 0.02 s is 2.5
        // frames and 3 are wanted.
        EXPECT_EQ(runtime.time().frameCount, c.frames);
    }
}
