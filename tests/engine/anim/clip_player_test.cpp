/*
 * Checks how a ClipPlayer moves clip time forward, ends or wraps clips, blends them and sends
 * their events. The fixture puts the player and a Listener on the same entity; events reach the
 * Listener by operation name and are written down in the order they arrive. Most tests call
 * player.step with chosen amounts so that event times and clip ends fall exactly where wanted,
 * while one goes through the Runtime to cover the AnimationSystem. A clip has to be added before
 * it can be played or its state looked up.
 */
#include "engine/anim/clip_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// With WrapMode::Default a clip has no mode of its own and follows the player's wrapMode, which
// plays once unless a test changes it.
std::shared_ptr<const AnimationClip> clip(const std::string& name, float length,
                                          std::vector<AnimationEvent> events = {},
                                          WrapMode mode = WrapMode::Default) {
    return std::make_shared<const AnimationClip>(AnimationClip{name, length, mode, std::move(events)});
}

// Receives clip events as messages.
class Listener : public Behavior {
  public:
    std::vector<std::string> heard;
    // Events find their receiver through the names registered here. An event with a name missing
    // from this table, such as "Nobody" below, has no receiver and is logged.
    static void describe(OperationTable& ops) {
        ops.add("Step", &Listener::Step);
        ops.add("Foot", &Listener::Foot);
        ops.add("StopAll", &Listener::StopAll);
    }
    void Step() { heard.push_back("Step"); }
    void Foot(int side) { heard.push_back("Foot " + std::to_string(side)); }
    // Calls back into the player while it is still inside step, which is the re-entrant case that
    // AnEventHandlerMayStopThePlayer covers.
    void StopAll() { entity().getComponent<ClipPlayer>()->stop(); }
    int count(const std::string& s) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), s));
    }
};

class ClipPlayerTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the player and the listener already exist when
    // the system is added.
    ClipPlayerTest() { rt.addSystem(std::make_unique<AnimationSystem>()); }
    Runtime rt;
    Entity& figure = rt.createEntity("figure");
    ClipPlayer& player = figure.addComponent<ClipPlayer>();
    Listener& listener = figure.addComponent<Listener>();
};

}  // namespace

struct WrapCase {
    const char* name;
    WrapMode mode;
    float seconds;
    bool playing;
    int events;  // event "Step" at 0.5 s of a 1 s clip
    // Expected clip time after the steps. It is not wrapped: a loop stepped for 2.6 s reports 2.6,
    // not 0.6. A clip that ended by itself reports 0, and a clamped one stays at its length.
    float time;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipWrapTest : public ClipPlayerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ClipWrapTest, WrapModeDecidesTheEndAndEventsFireOncePerPass) {
    const WrapCase& c = GetParam();
    player.addClip(clip("walk", 1, {{0.5f, "Step"}}, c.mode));
    player.play("walk");
    // Adding 0.5 before the cast rounds to the nearest whole number of steps, so a quotient
    // slightly below 26 still gives 26 steps and not 25.
    for (int i = 0; i < static_cast<int>(c.seconds / 0.1f + 0.5f); ++i) player.step(0.1f);
    EXPECT_EQ(player.isPlaying("walk"), c.playing);
    EXPECT_EQ(listener.count("Step"), c.events);
    EXPECT_NEAR(player.states().front().time, c.time, 1e-4f);
}

// With the event at 0.5 s, Loop passes it at 0.5, 1.5 and 2.5, which makes 3 within 2.6 s. Once
// ends at 1 s and ClampForever holds there, so each sends it once, but the clamped clip still
// counts as playing.
INSTANTIATE_TEST_SUITE_P(Modes, ClipWrapTest,
                         ::testing::Values(WrapCase{"Once", WrapMode::Once, 1.5f, false, 1, 0},
                                           WrapCase{"DefaultIsOnce", WrapMode::Default, 1.5f, false, 1, 0},
                                           WrapCase{"Loop", WrapMode::Loop, 2.6f, true, 3, 2.6f},
                                           // forward (0.5), back (1.5), forward (2.5): each pass
                                           WrapCase{"PingPong", WrapMode::PingPong, 2.6f, true, 3, 2.6f},
                                           WrapCase{"ClampForever", WrapMode::ClampForever, 3, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipPlayerTest, AStepThatJumpsOverAnEventStillSendsIt) {
    player.addClip(clip("run", 1, {{0.45f, "Foot", 1}, {0.46f, "Foot", 2}}, WrapMode::Loop));
    ClipState* run = player.state("run");
    // Speed 2 turns each 0.2 s step into 0.4 s of clip time. The first step stops short of 0.45,
    // and the second crosses both 0.45 and 0.46.
    run->speed = 2;
    player.play("run");
    player.step(0.2f);  // 0 -> 0.4
    EXPECT_TRUE(listener.heard.empty());
    player.step(0.2f);  // 0.4 -> 0.8: both events inside one step, in clip order
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Foot 1", "Foot 2"}));
}

TEST_F(ClipPlayerTest, EventsAtTheEdgesOfAClipFireExactlyOncePerPass) {
    player.addClip(clip("shoot", 1, {{0, "Foot", 0}, {1, "Foot", 1}}, WrapMode::Once));
    player.addClip(clip("loop", 1, {{0, "Step"}}, WrapMode::Loop));
    player.play("shoot");
    player.step(0.5f);
    player.step(0.5f);  // lands exactly on the end
    // An extra step after the end, to show that the event at time 1 is not sent again once the
    // clip has finished.
    player.step(0.5f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Foot 0", "Foot 1"}));
    EXPECT_FALSE(player.isPlaying("shoot"));

    player.play("loop");
    for (int i = 0; i < 25; ++i) player.step(0.1f);  // 2.5 s: passes start at 0, 1 and 2
    EXPECT_EQ(listener.count("Step"), 3);
}

TEST_F(ClipPlayerTest, ReplayingAFinishedClipStartsItOver) {
    player.addClip(clip("shoot", 0.5f, {{0.1f, "Step"}}, WrapMode::Once));
    for (int shot = 0; shot < 3; ++shot) {
        player.play("shoot");
        // 0.6 s runs past the 0.5 s clip, so each play meets a finished clip and must start from 0
        // to reach the event at 0.1 s again.
        player.step(0.6f);
    }
    EXPECT_EQ(listener.count("Step"), 3);
}

TEST_F(ClipPlayerTest, PlayStopsOnlyTheClipsOfItsLayer) {
    player.addClip(clip("idle", 1));
    player.addClip(clip("walk", 1));
    player.addClip(clip("wave", 1)).layer = 1;
    player.play("idle");
    player.play("wave");
    // Walk and idle share the default layer, so starting walk stops idle. Wave was moved to layer
    // 1 and must survive.
    player.play("walk");
    EXPECT_FALSE(player.isPlaying("idle"));
    EXPECT_TRUE(player.isPlaying("walk"));
    EXPECT_TRUE(player.isPlaying("wave"));
    player.stop("wave");
    player.stop("walk");
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayerTest, CrossFadeBlendsThenStopsTheOldClip) {
    player.wrapMode = WrapMode::Loop;
    player.addClip(clip("idle", 1));
    player.addClip(clip("run", 1));
    player.play("idle");
    player.crossFade("run", 0.3f);
    // Half of the 0.3 s fade has passed, so the two weights meet at 0.5.
    player.step(0.15f);
    EXPECT_TRUE(player.isPlaying("idle"));
    EXPECT_TRUE(player.isPlaying("run"));
    EXPECT_NEAR(player.state("idle")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(player.state("run")->weight, 0.5f, 1e-4f);
    // The total is now 0.35 s, past the end of the fade. The weight must stop at exactly 1 rather
    // than go on to 0.35 / 0.3.
    player.step(0.2f);
    EXPECT_FALSE(player.isPlaying("idle"));
    EXPECT_EQ(player.state("run")->weight, 1.0f);
}

TEST_F(ClipPlayerTest, ThePlayersWrapModeAppliesToClipsWithoutTheirOwn) {
    // A common set-up: everything loops except the shot, which plays once.
    player.addClip(clip("walk", 1));
    player.addClip(clip("shoot", 1));
    // Set after the clips were added, so the player's mode must be looked up when a clip plays and
    // not copied in addClip.
    player.wrapMode = WrapMode::Loop;
    player.state("shoot")->wrapMode = WrapMode::Once;
    // A separate layer keeps the shot from stopping walk when it is played.
    player.state("walk")->layer = -1;
    player.play("walk");
    player.play("shoot");
    player.step(1.5f);
    EXPECT_TRUE(player.isPlaying("walk"));
    EXPECT_FALSE(player.isPlaying("shoot"));
}

TEST_F(ClipPlayerTest, StepsWithScaledTimeThroughTheSystem) {
    player.addClip(clip("walk", 10, {}, WrapMode::Once));
    player.play("walk");
    rt.setTimeScale(0.5f);
    // No direct step here: the AnimationSystem has to drive the player. One second at time scale
    // 0.5 gives 0.5 s of clip time.
    rt.run(1.0f, kFrame);
    EXPECT_NEAR(player.state("walk")->time, 0.5f, 0.01f);
}

TEST_F(ClipPlayerTest, AnEventHandlerMayStopThePlayer) {
    player.addClip(clip("a", 1, {{0.1f, "StopAll"}, {0.2f, "Step"}}, WrapMode::Loop));
    player.play("a");
    player.step(0.3f);  // both events were due; the stop takes effect after them
    EXPECT_FALSE(player.isPlaying());
    // A stopped player must send nothing more, so the count stays at the one "Step" from the first
    // call.
    player.step(0.3f);
    EXPECT_EQ(listener.count("Step"), 1);
}

TEST_F(ClipPlayerTest, UnknownClipsAndEventsWithoutReceiverAreLogged) {
    LogCapture log;
    EXPECT_FALSE(player.play("fly"));
    EXPECT_FALSE(player.crossFade("fly"));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "no clip named 'fly'"));
    player.addClip(clip("a", 1, {{0.1f, "Nobody"}}));
    player.play("a");
    player.step(0.2f);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "Nobody"));
}
