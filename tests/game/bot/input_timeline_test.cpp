/*
 * Takes input timelines through their JSON form and back, and pins down the messages given for
 * faulty ones. A timeline built in code must come back equal from text and from a file, while a
 * short hand-written one shows which fields may be left out and how times become frames. Faults
 * are tried at two levels: parse names the event and field, and load puts the file's path in front
 * of that.
 */
#include "game/bot/input_timeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// One event of each kind, with the button both pressed and released. The events stand in frame
// order because parsing sorts by frame, and several share frames 3 and 9, so the comparison also
// fails if events of one frame change places.
InputTimeline everyKind() {
    InputTimeline t;
    // Larger than 32 bits can hold (4294967295 at most), so a seed cut short on the way would
    // show.
    t.seed = 1234567890123ull;
    // 1/30 has no exact binary or short decimal form, so it comes back equal only if enough digits
    // are written. The 0.1, -179.123456 and 1e-7 below test the same.
    t.frameSeconds = 1.0f / 30;
    t.start.level = 5;
    t.start.offline = true;
    t.start.manualFire = true;
    t.frames = 900;
    t.endState = "00ff00ff00ff00ff";
    t.events = {
        {.frame = 0, .kind = InputEvent::Kind::Press, .name = "Mission Briefing/Play Button"},
        {.frame = 3, .kind = InputEvent::Kind::Button, .name = "Sprint", .held = true},
        {.frame = 3, .kind = InputEvent::Kind::Axis, .name = "Vertical", .value = 0.1f},
        {.frame = 4, .kind = InputEvent::Kind::Look, .yaw = -179.123456f, .pitch = 1e-7f},
        {.frame = 9, .kind = InputEvent::Kind::LookRelease},
        {.frame = 9, .kind = InputEvent::Kind::Back},
        {.frame = 9, .kind = InputEvent::Kind::Button, .name = "Sprint", .held = false},
    };
    return t;
}

// A text that parses by mistake is reported here with its content, and the caller's comparison
// still runs.
std::string parseError(const std::string& text) {
    std::string error;
    EXPECT_FALSE(InputTimeline::parse(text, error).has_value()) << text;
    return error;
}

}  // namespace

TEST(InputTimeline, SavedAndReadBackIsTheSameTimelineToTheLastBit) {
    const InputTimeline t = everyKind();
    std::string error;
    const auto back = InputTimeline::parse(t.toJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, t.seed);
    // EXPECT_EQ on floats asks for equality, with no tolerance, which is what the round trip
    // promises.
    EXPECT_EQ(back->frameSeconds, t.frameSeconds);
    EXPECT_EQ(back->start.level, t.start.level);
    EXPECT_TRUE(back->start.offline);
    EXPECT_TRUE(back->start.manualFire);
    EXPECT_EQ(back->frames, t.frames);
    EXPECT_EQ(back->endState, t.endState);
    EXPECT_EQ(back->events, t.events);

    // The second trip goes through save and load, so that writing and reading the file is covered
    // as well as the text.
    const auto file = std::filesystem::temp_directory_path() / "antler-timeline-roundtrip.json";
    ASSERT_TRUE(t.save(file, error)) << error;
    const auto loaded = InputTimeline::load(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->events, t.events);
    std::filesystem::remove(file);
}

TEST(InputTimeline, AHandWrittenFileStartsAtTheMenuTakesTimesAndSortsByFrame) {
    std::string error;
    // At 0.02 s a frame, time 1.0 becomes frame 50 and 0.5 becomes frame 25. Written in the order
    // 50, 10, 25, the events must come back as 10, 25, 50.
    const auto t = InputTimeline::parse(R"({"antler-ridge-inputs": 1, "frameSeconds": 0.02, "events": [
        {"time": 1.0, "press": "Play Button"},
        {"frame": 10, "button": "Use"},
        {"time": 0.5, "look": {"yaw": 90, "pitch": -10}}
    ]})",
                                        error);
    ASSERT_TRUE(t) << error;
    EXPECT_FALSE(t->start.level);
    EXPECT_TRUE(t->start.scene.empty()) << "the first scene: the menu";
    // Stops here on a wrong count, as the lines below index all three events.
    ASSERT_EQ(t->events.size(), 3u);
    EXPECT_EQ(t->events[0].frame, 10);
    EXPECT_TRUE(t->events[0].held) << "a button without \"held\" is pressed";
    EXPECT_EQ(t->events[1].frame, 25);
    EXPECT_EQ(t->events[1].kind, InputEvent::Kind::Look);
    EXPECT_EQ(t->events[2].frame, 50);
    EXPECT_EQ(t->length(), 51 + 60) << "a second past the last event";
}

TEST(InputTimeline, FaultsNameTheEventAndTheField) {
    // The opening that a valid timeline needs. Cases built on it get past that check and fail for
    // their own fault; the first two leave it out on purpose.
    const std::string head = R"({"antler-ridge-inputs": 1, )";
    // The texts are std::string because most are joined to head at run time. Messages are compared
    // whole, so a change of wording or of a range such as 0..16 must be made here too.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"[1]", "(file): expected an object"},
        {R"({"events": []})", "antler-ridge-inputs: must be 1"},
        {head + R"("events": {}})", "events: expected a list"},
        {head + R"("seed": -1, "events": []})", "seed: expected a whole number >= 0"},
        {head + R"("frameSeconds": 0, "events": []})", "frameSeconds: must lie in (0, 1]"},
        {head + R"("start": {"level": "five"}, "events": []})", "start.level: expected a whole number in 0..16"},
        {head +
             R"("events": [{"frame": 1, "axis": "Vertical", "value": 1}, {"frame": 2, "axis": "Vertical"}]})",
         "events[1].value: missing"},
        {head + R"("events": [{"button": "Use"}]})", "events[0]: needs \"frame\" or \"time\""},
        {head + R"("events": [{"frame": -2, "button": "Use"}]})",
         "events[0].frame: expected a whole number in 0..99999999"},
        {head + R"("events": [{"frame": 1, "button": ""}]})", "events[0].button: must not be empty"},
        {head + R"("events": [{"frame": 1, "button": "Use", "held": 1}]})",
         "events[0].held: expected true or false"},
        {head + R"("events": [{"frame": 1, "look": {"yaw": 3}}]})",
         "events[0].look.pitch: missing"},
        {head + R"("events": [{"frame": 1, "kick": "Deer"}]})",
         "events[0]: needs one of \"button\", \"axis\", \"look\", \"press\", \"back\""},
        // Misspelt keys are refused, not left unread.
        {head + R"("events": [{"frame": 1, "button": "Use", "hold": false}]})",
         "events[0].hold: not a field of a button event"},
        {head + R"("start": {"levle": 3}, "events": []})", "start.levle: not a field of the start"},
        {head + R"("seeds": 3, "events": []})", "seeds: not a field of a timeline"},
        {head + R"("events": [{"frame": 1, "axis": "Vertical", "value": 1e39}]})",
         "events[0].value: expected a finite number"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseError(c.text), c.error) << c.text;
    // Broken off after the comma, the text fails as JSON before any field is looked at. Only a
    // part of the message is sought, since the byte offset is the parser's own.
    EXPECT_NE(parseError("{\"antler-ridge-inputs\": 1,").find("not valid JSON at byte"), std::string::npos);
}

TEST(InputTimeline, FileFaultsNameTheFile) {
    const auto dir = std::filesystem::temp_directory_path();
    std::string error;
    EXPECT_FALSE(InputTimeline::load(dir / "antler-no-such-timeline.json", error));
    EXPECT_EQ(error, (dir / "antler-no-such-timeline.json").string() + ": cannot be read");

    const auto bad = dir / "antler-bad-timeline.json";
    // The unnamed stream is closed by the end of the statement, so load sees the complete text.
    // The JSON is valid; only the type of "press" is wrong, which shows a field fault passing
    // through load with the path added.
    std::ofstream(bad) << R"({"antler-ridge-inputs": 1, "events": [{"frame": 1, "press": 7}]})";
    EXPECT_FALSE(InputTimeline::load(bad, error));
    EXPECT_EQ(error, bad.string() + ": events[0].press: expected a string");
    std::filesystem::remove(bad);

    // save must fail on an absent folder and not create it. The message has to name the folder,
    // but the rest of its wording is left free.
    EXPECT_FALSE(everyKind().save(dir / "antler-no-such-folder" / "t.json", error));
    EXPECT_NE(error.find("antler-no-such-folder"), std::string::npos);
}
