/*
 * Brings colliders, bodies and character movers together in a physics world and checks which
 * contact hooks run, on which side, how often and in what order. Recorder components on the
 * entities turn each hook call into a line of text in one shared list, which the fixture empties
 * before each test; tests then compare the list without its stays, or count single lines. Most
 * tests are driven by tables whose functions build, move or part the objects, with frames()
 * stepping the simulation in between. Several also cast rays, since keeping things from touching
 * must not hide them from queries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/character_mover.h"
#include "engine/physics/physics_events.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/physics_world_internal.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// One list for all recorders, so the order between the two sides of a contact can be checked as
// well.
std::vector<std::string> gEvents;

// Writes "receiver kind other" for every contact hook.
class Recorder : public Behavior, public PhysicsEvents {
  public:
    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void onCollisionEnter(const Collision& c) override {
        note("hit", *c.other);
        // Keeps a copy for tests to read after stepping. Its `other` is a pointer, so it is only
        // good while that collider lives.
        lastHit = c;
    }
    void onCollisionExit(Collider& o) override { note("unhit", o); }
    Collision lastHit;

  private:
    // A visitor entering the gate gives "gate enter visitor" from the gate's recorder and "visitor
    // enter gate" from the visitor's. Entities are told apart by name alone, so names within a
    // test must differ.
    void note(const char* kind, Collider& other) {
        gEvents.push_back(entity().name() + " " + kind + " " + other.entity().name());
    }
};

// Matches whole lines only, so the text must be exactly what note() builds.
int count(const std::string& event) {
    return int(std::count(gEvents.begin(), gEvents.end(), event));
}

// The events without the stays, in order.
std::vector<std::string> changes() {
    std::vector<std::string> out;
    for (auto& e : gEvents) {
        // Stays come once for many frames and their number depends on timing, so they would make
        // exact comparison brittle. The spaces on both sides keep a name that merely contains
        // "stay" from matching.
        if (e.find(" stay ") == std::string::npos) out.push_back(e);
    }
    return out;
}

class EventsTest : public PhysicsTest {
  protected:
    void SetUp() override { gEvents.clear(); }
    // The size is the full extent, so the gate covers z from 4 to 6 and x and y from -1 to 1. It
    // carries its own recorder, so it reports even when the visitor has none.
    BoxCollider& trigger() {
        auto& t = box("gate", {0, 0, 5}, {2, 2, 2});
        t.setTrigger(true);
        t.entity().addComponent<Recorder>();
        return t;
    }
};

// Things that pass through the gate at 6 m/s along +Z, each moved its own way.
struct Visitor {
    const char* name;
    std::function<void(Entity&)> make;
    std::function<void(Entity&, float)> advance;  // per frame of dt seconds
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const Visitor& c, std::ostream* os) {
    *os << c.name;
}

void slideTransform(Entity& e, float dt) {
    // At 1/60 s a frame this is 0.1 m, small against the 2 m gate, so a visitor can't jump over it
    // between frames.
    e.transform().translate({0, 0, 6 * dt}, true);
}

const Visitor kVisitors[] = {
    {"ScriptMovedCollider", [](Entity& e) { e.addComponent<SphereCollider>().setRadius(0.3f); },
     slideTransform},
    {"KinematicBody",
     [](Entity& e) {
         e.addComponent<SphereCollider>().setRadius(0.3f);
         e.addComponent<RigidBody>().setKinematic(true);
     },
     slideTransform},
    {"DynamicBody",
     [](Entity& e) {
         e.addComponent<SphereCollider>().setRadius(0.3f);
         auto& rb = e.addComponent<RigidBody>();
         // With gravity the ball would reach the gate after about 0.6 s, having fallen some 1.8 m,
         // and pass beneath its lower face at y = -1.
         rb.setUseGravity(false);
         rb.setVelocity({0, 0, 6});
     },
     [](Entity&, float) {}},
    {"CharacterMover",
     [](Entity& e) {
         // No collider is added in this case; the mover's own radius and height give the visitor
         // its shape.
         auto& m = e.addComponent<CharacterMover>();
         m.setRadius(0.3f);
         m.setHeight(1.0f);
     },
     [](Entity& e, float dt) {
         e.getComponent<CharacterMover>()->move({0, 0, 6 * dt});
     }},
};

class TriggerVisitors : public EventsTest, public ::testing::WithParamInterface<Visitor> {};
INSTANTIATE_TEST_SUITE_P(Triggers, TriggerVisitors, ::testing::ValuesIn(kVisitors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(TriggerVisitors, PassingThroughFiresEnterOnceThenStaysThenExitOnce) {
    trigger();
    Entity& v = runtime.createEntity("visitor");
    v.transform().setPosition({0, 0, 0});
    GetParam().make(v);
    v.addComponent<Recorder>();
    // 120 frames of 0.1 m make 12 m, well past the gate's far face at z = 6. A sphere of radius
    // 0.3 overlaps from z = 3.7 to 6.3, about 26 frames, so asking for more than 5 stays leaves a
    // wide margin.
    for (int i = 0; i < 120; ++i) {
        GetParam().advance(v, 1.0f / 60);
        frames(1);
    }
    ASSERT_GT(v.transform().position().z, 9) << "it went through: a trigger does not block";
    // Order counts here: for both enter and exit the gate hears first, then the visitor.
    std::vector<std::string> want = {"gate enter visitor", "visitor enter gate", "gate exit visitor",
                                     "visitor exit gate"};
    EXPECT_EQ(changes(), want);
    EXPECT_GT(count("gate stay visitor"), 5);
}

// Each way one side can leave while overlapping: the exit comes once, at once, and nothing after.
struct Leaving {
    const char* name;
    std::function<void(Runtime&, Collider& gate, Collider& visitor)> leave;
    // The whole expected list without stays, including the enters from before the side left.
    std::vector<std::string> want;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Leaving.
void PrintTo(const Leaving& c, std::ostream* os) {
    *os << c.name;
}

class LeavingCases : public EventsTest, public ::testing::WithParamInterface<Leaving> {};

// Disabling a collider leaves its entity and recorder active, so both sides hear the exit.
// Deactivating or destroying an entity silences its own recorder, and only the side that remains
// reports.
const Leaving kLeaving[] = {
    {"VisitorDisabled",
     [](Runtime&, Collider&, Collider& v) { v.setEnabled(false); },
     {"gate enter visitor", "visitor enter gate", "gate exit visitor", "visitor exit gate"}},
    {"VisitorDeactivated",
     [](Runtime&, Collider&, Collider& v) { v.entity().setActive(false); },
     {"gate enter visitor", "visitor enter gate", "gate exit visitor"}},
    {"VisitorDestroyed",
     [](Runtime& r, Collider&, Collider& v) { r.destroy(v.entity()); },
     {"gate enter visitor", "visitor enter gate", "gate exit visitor"}},
    {"GateDisabled",
     [](Runtime&, Collider& g, Collider&) { g.setEnabled(false); },
     {"gate enter visitor", "visitor enter gate", "gate exit visitor", "visitor exit gate"}},
    {"GateDestroyed",
     [](Runtime& r, Collider& g, Collider&) { r.destroy(g.entity()); },
     {"gate enter visitor", "visitor enter gate", "visitor exit gate"}},
};

INSTANTIATE_TEST_SUITE_P(Triggers, LeavingCases, ::testing::ValuesIn(kLeaving),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LeavingCases, ExitComesOnceWhenASideLeaves) {
    auto& gate = trigger();
    Entity& v = runtime.createEntity("visitor");
    // Placed at the gate's centre, so the two overlap from the first frame without any movement.
    v.transform().setPosition({0, 0, 5});
    auto& visitor = v.addComponent<SphereCollider>();
    v.addComponent<RigidBody>().setKinematic(true);
    v.addComponent<Recorder>();
    frames(6);
    ASSERT_EQ(count("gate enter visitor"), 1);
    // Either collider may be gone after this call, so from here on only the recorded text is
    // looked at.
    GetParam().leave(runtime, gate, visitor);
    // Long enough for a repeated exit or a late stay-related enter to show up in the list.
    frames(30);
    EXPECT_EQ(changes(), GetParam().want);
}

TEST_F(EventsTest, DroppedBodyReportsOneCollisionEnterWithTheImpact) {
    auto& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.entity().addComponent<Recorder>();
    auto& ball = sphere("ball", {0, 2, 0}, 0.25f);
    ball.entity().addComponent<RigidBody>();
    auto& rec = ball.entity().addComponent<Recorder>();
    // The ball's centre drops 1.75 m in about 0.6 s, some 36 frames. The rest of the time it lies
    // on the floor, where a contact that flickered would show as a second hit or an unhit.
    frames(120);
    EXPECT_EQ(count("ball hit floor"), 1);
    EXPECT_EQ(count("floor hit ball"), 1);
    EXPECT_EQ(count("ball unhit floor"), 0) << "it rests on the floor";
    EXPECT_NEAR(rec.lastHit.normal.y, 1, 0.05f) << "from the floor toward the ball";
    // With g at 9.81 the impact comes at about 5.9 m/s; the bound of 4 leaves room for the time
    // step.
    EXPECT_GT(rec.lastHit.relativeSpeed, 4);  // about sqrt(2 g 1.75)
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
}

// Ways to keep a falling ball and a floor from touching; queries must still see both.
struct Separation {
    const char* name;
    std::function<void(PhysicsWorld&, Collider& floor, Collider& ball)> apply;
    // True when the ball is expected to fall through the floor.
    bool passes;
};
void PrintTo(const Separation& c, std::ostream* os) {
    *os << c.name;
}

class SeparationCases : public EventsTest, public ::testing::WithParamInterface<Separation> {};

// The test puts the floor on layer 8 and the ball on layer 9, and the layer numbers below rely on
// that.
const Separation kSeparations[] = {
    {"Nothing", [](PhysicsWorld&, Collider&, Collider&) {}, false},
    {"IgnoredLayers", [](PhysicsWorld& w, Collider&, Collider&) { w.ignoreLayerCollision(8, 9); }, true},
    {"IgnoredLayersRestored",
     [](PhysicsWorld& w, Collider&, Collider&) {
         // Ignored as (9, 8) but restored as (8, 9): the order of the two layers must make no
         // difference.
         w.ignoreLayerCollision(9, 8);
         w.ignoreLayerCollision(8, 9, false);
     },
     false},
    {"OtherLayersIgnored", [](PhysicsWorld& w, Collider&, Collider&) { w.ignoreLayerCollision(8, 10); },
     false},
    {"IgnoredPair", [](PhysicsWorld& w, Collider& f, Collider& b) { w.ignoreCollision(f, b); }, true},
};

INSTANTIATE_TEST_SUITE_P(Contacts, SeparationCases, ::testing::ValuesIn(kSeparations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SeparationCases, BallFallsThroughOnlyWhenIgnoredWhileQueriesHitBoth) {
    auto& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
    floor.entity().addComponent<Recorder>();
    auto& ball = sphere("ball", {0, 1, 0}, 0.25f);
    ball.entity().setLayer(9);
    ball.entity().addComponent<RigidBody>();
    // Applied before the first frame, so the pair is kept apart from the start and not pulled out
    // of a contact.
    GetParam().apply(physics, floor, ball);
    frames(60);
    float y = ball.transform().position().y;
    if (GetParam().passes) {
        // One second of free fall from y = 1 covers about 4.9 m and ends near y = -3.9.
        EXPECT_LT(y, -2);
        EXPECT_EQ(count("floor hit ball"), 0);
    } else {
        EXPECT_NEAR(y, 0.25f, 0.03f);
        EXPECT_EQ(count("floor hit ball"), 1);
    }
    // At x = 3 the ray passes the ball, which stays at x = 0, and still lands on the floor, which
    // reaches to x = 5.
    EXPECT_EQ(firstHit({3, 20, 0}, Vector3::down()), "floor");
    // Cast at the height where the ball ended up, so it finds the ball both resting on the floor
    // and far below it.
    EXPECT_EQ(firstHit({0, y, -5}, {0, 0, 1}), "ball");
}

TEST_F(EventsTest, IgnoringLayersWhileTouchingLetsGo) {
    box("floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
    auto& ball = sphere("ball", {0, 0.5f, 0}, 0.25f);
    ball.entity().setLayer(9);
    ball.entity().addComponent<RigidBody>();
    frames(60);
    ASSERT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
    // Unlike the table cases, the ball already rests on the floor here, so a contact that exists
    // has to be dropped.
    physics.ignoreLayerCollision(8, 9);
    frames(60);
    EXPECT_LT(ball.transform().position().y, -2);
}

TEST_F(EventsTest, TriggerOnAnIgnoredLayerStaysQuiet) {
    auto& gate = trigger();
    gate.entity().setLayer(8);
    physics.ignoreLayerCollision(8, 9);
    Entity& v = runtime.createEntity("visitor");
    v.setLayer(9);
    v.addComponent<SphereCollider>();
    v.addComponent<RigidBody>().setKinematic(true);
    // 60 steps of 0.1 m carry the visitor from z = 0 to z = 6, into the gate. The gate's recorder
    // would have written enters and stays by then, so an empty list means that the layers kept
    // them apart.
    for (int i = 0; i < 60; ++i) {
        slideTransform(v, 1.0f / 60);
        frames(1);
    }
    EXPECT_TRUE(gEvents.empty());
}

// What a box moved by script, as a deer's hit boxes are, meets while it is query-only or not:
// the events each side hears and the pairs Bullet keeps. The box is found by rays either way.
struct QueryOnlyMeeting {
    const char* name;
    bool queryOnly;
    std::function<void(Entity&)> make;
    std::vector<std::string> want;
    // Overlapping pairs expected in Bullet's pair cache at the end. It is checked apart from the
    // events because a pair can exist without any hook being called.
    int pairs;
};
void PrintTo(const QueryOnlyMeeting& c, std::ostream* os) {
    *os << c.name;
}

class QueryOnlyMeetings : public EventsTest, public ::testing::WithParamInterface<QueryOnlyMeeting> {};

void triggerBall(Entity& e) {
    e.addComponent<SphereCollider>().setTrigger(true);
}
void kinematicBall(Entity& e) {
    e.addComponent<SphereCollider>();
    e.addComponent<RigidBody>().setKinematic(true);
}
void staticBall(Entity& e) {
    e.addComponent<SphereCollider>();
}

// The "AsBefore" rows are the same meetings with query-only off. Two kinematic colliders that are
// not triggers still cost a pair but raise no event; query-only removes that pair too. A dynamic
// body keeps both its pair and its hits.
const QueryOnlyMeeting kQueryOnlyMeetings[] = {
    {"TriggerAsBefore", false, triggerBall, {"zone enter visitor", "visitor enter zone"}, 1},
    {"Trigger", true, triggerBall, {}, 0},
    {"KinematicBodyAsBefore", false, kinematicBall, {}, 1},
    {"KinematicBody", true, kinematicBall, {}, 0},
    {"StaticCollider", true, staticBall, {}, 0},
    {"DynamicBody", true,
     [](Entity& e) {
         e.addComponent<SphereCollider>();
         e.addComponent<RigidBody>();
     },
     {"zone hit visitor", "visitor hit zone"}, 1},
};

INSTANTIATE_TEST_SUITE_P(Contacts, QueryOnlyMeetings, ::testing::ValuesIn(kQueryOnlyMeetings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(QueryOnlyMeetings, OnlyDynamicBodiesTouchAQueryOnlyCollider) {
    auto& zone = box("zone", {0, 0, 0}, {2, 2, 2});
    zone.setQueryOnly(GetParam().queryOnly);
    zone.entity().addComponent<Recorder>();
    Entity& v = runtime.createEntity("visitor");
    // The zone's top face is at y = 1, so a ball with a radius above 0.2 overlaps it from the
    // start.
    v.transform().setPosition({0, 1.2f, 0});
    GetParam().make(v);
    v.addComponent<Recorder>();
    for (int i = 0; i < 60; ++i) {
        // A millimetre a frame keeps the zone moving by script, yet shifts it by less than 6 cm in
        // all, so the overlap hardly changes.
        zone.transform().setPosition({0, 0, 0.001f * float(i)});
        frames(1);
    }
    EXPECT_EQ(changes(), GetParam().want);
    PhysicsWorldImpl& impl = physicsWorldImpl(physics);
    // Counts the pairs of the whole world, which works because the zone and the visitor are the
    // only colliders in it.
    EXPECT_EQ(impl.world.getPairCache()->getNumOverlappingPairs(), GetParam().pairs);
    // Moved by script it is kinematic; query-only, Bullet's step never walks it.
    const btCollisionObjectArray& stepped = impl.world.getCollisionObjectArray();
    bool inStep = false;
    // Goes from each Bullet object back to the collider that owns it and compares addresses, so
    // the zone is recognised whatever its place in the array.
    for (int i = 0; i < stepped.size(); ++i) inStep = inStep || detail::stateOf(stepped[i])->owner == &zone;
    EXPECT_EQ(inStep, !GetParam().queryOnly);
    EXPECT_EQ(firstHit({0, 0, -5}, {0, 0, 1}, 10, PhysicsWorld::kDefaultLayers, false), "zone");
}

TEST_F(EventsTest, QueryOnlyTurnedOnWhileTouchingLetsGoAndOffTouchesAgain) {
    auto& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.entity().addComponent<Recorder>();
    auto& gate = trigger();
    // Moved from z = 5 to the origin, where it covers y from -1 to 1 and so encloses the slab's
    // height of -1 to 0.
    gate.entity().transform().setPosition({0, 0, 0});
    frames(3);
    floor.transform().setPosition({0, -0.49f, 0});  // moved: kinematic, so it pairs with the gate
    frames(3);
    ASSERT_EQ(count("gate enter floor"), 1);
    floor.setQueryOnly(true);
    frames(3);
    EXPECT_EQ(count("gate exit floor"), 1);
    floor.setQueryOnly(false);
    frames(3);
    // The count runs over the whole test: one enter from before, plus one that shows the pair is
    // made anew once the floor is no longer query-only.
    EXPECT_EQ(count("gate enter floor"), 2);
}
