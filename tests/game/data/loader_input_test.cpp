/*
 * Feeds damaged text to five loaders (level, map, input timeline, ad settings, menu links) and
 * checks that what they say is short and names the fault. A row of the table pairs a loader with a
 * function that builds its text, often a shipped file with one field spoilt. The loaders report in
 * different ways, so small adapters turn a returned error, an error argument or captured log lines
 * into one string, which a single parameterised test searches and measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "game/ads/ad_settings.h"
#include "game/bot/input_timeline.h"
#include "game/map/map_data_loader.h"
#include "game/scenes/level_data_loader.h"
#include "game/scenes/menu_links.h"

namespace {

using nlohmann::json;

// Every loader, as one call from a file's text to what it says about it: the error it returns,
// or the lines it logs (the settings loaders keep their defaults and log).
using Loader = std::function<std::string(const std::string& text)>;

// The capture has to exist before the load runs, or the lines would be missed. A newline after
// each record lets the test measure the messages one at a time.
std::string logged(const std::function<void()>& load) {
    engine::LogCapture log;
    load();
    std::string lines;
    for (const engine::LogRecord& r : log.records()) lines += r.text + "\n";
    return lines;
}

const Loader kLevel = [](const std::string& t) { return LevelDataLoader::parse(t, "level_00.json", 0).error; };
const Loader kMap = [](const std::string& t) { return MapDataLoader::parse(t, "map.json").error; };
// Success becomes an empty string, in which no fragment of the table can be found, so a timeline
// accepted by mistake fails the test.
const Loader kTimeline = [](const std::string& t) {
    std::string error;
    return InputTimeline::parse(t, error) ? std::string() : error;
};
const Loader kAdSettings = [](const std::string& t) { return logged([&] { AdSettings::parse(t, "ads.json"); }); };
const Loader kMenuLinks = [](const std::string& t) { return logged([&] { MenuLinks::parse(t, "links.json"); }); };

// A path that cannot be opened reads as empty text, which json::parse refuses by throwing, so a
// moved asset fails the rows that use it instead of feeding them an empty file.
json shipped(const std::string& path) {
    std::ifstream in(std::string(ANTLER_SOURCE_DIR) + "/assets/" + path);
    return json::parse(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

json timeline() {
    return json{{"antler-ridge-inputs", 1}, {"events", json::array()}};
}

// A shipped file with one field set to `value`; "@" in `value` stands for raw JSON text that
// no json value can hold (1e400, deep nesting).
std::string with(json doc, const json::json_pointer& field, const json& value, const std::string& raw = "") {
    // The document is a copy, so the caller's value stays as it was. Assigning through the pointer
    // creates a member the object lacks, which is how the unknown-key rows and the timeline's
    // frames get in.
    doc[field] = raw.empty() ? value : json("@");
    std::string text = doc.dump();
    // The placeholder is dumped as three characters, quotes included, and the raw text replaces
    // all three: {"seed":"@"} with 1e400 becomes {"seed":1e400}. The first match is taken, so no
    // earlier string in the document may be exactly "@".
    if (!raw.empty()) text.replace(text.find("\"@\""), 3, raw);
    return text;
}

// 10 << 20 is 10485760 bytes, past the file limits of 1048576, 65536 and 16384 bytes that the
// level, map, ad settings and menu links rows expect. The timeline row expects the limit on a name
// to refuse it instead.
const std::string kHuge(10 << 20, 'x');
// Short enough to pass the limits on a whole file, so a field's own rule has to refuse it.
const std::string kLong(1000, 'x');
// 5000 nested lists against a limit of 32 levels; the brackets balance, so the text is well-formed
// and it is the depth that gets refused.
const std::string kDeep = std::string(5000, '[') + std::string(5000, ']');

json many(std::size_t n, const json& item) {
    return json(std::vector<json>(n, item));
}

struct LoaderInput {
    const char* what;
    const Loader* loader;
    // Called when the test runs, so the assets are read and the large texts built for one row at a
    // time, not while the table is set up.
    std::function<std::string()> text;
    const char* fragment;  // of the error or of a logged line
};

// Some numbers are ones a careless narrowing would let through: 4294967296 is 2^32 and becomes 0
// in 32 bits, the very level expected, while 4294967297 becomes 1, a valid frame count and level.
// Byte positions count from 1: in {"level": 0,,} the second comma is byte 13, and in {"bannerId":
// 1e400} the number ends at byte 18.
const LoaderInput kInputs[] = {
    {"level: overflowing number", &kLevel,
     [] { return with(shipped("levels/level_00.json"), json::json_pointer("/animals/0/heading"), {}, "1e400"); },
     "level_00.json: level 0: (file): number out of range at byte"},
    {"level: huge string", &kLevel,
     [] { return with(shipped("levels/level_00.json"), json::json_pointer("/animals/0/name"), kHuge); },
     "(file): is larger than 1048576 bytes"},
    {"level: long name", &kLevel,
     [] { return with(shipped("levels/level_00.json"), json::json_pointer("/animals/0/name"), kLong); },
     "animals[0].name: is 1000 bytes long; at most 64"},
    {"level: huge list", &kLevel,
     [] {
         // 20000 of these items take about 420000 bytes, below the file limit of 1048576, so the
         // list's own limit of 64 is what refuses them.
         return with(shipped("levels/level_00.json"), json::json_pointer("/barrels"),
                     many(20000, {{"position", {0, 0, 0}}}));
     },
     "barrels: has 20000 items; at most 64"},
    {"level: deep nesting", &kLevel,
     [] { return with(shipped("levels/level_00.json"), json::json_pointer("/props"), {}, kDeep); },
     "(file): nested deeper than 32 levels"},
    {"level: wrong type", &kLevel,
     [] { return with(shipped("levels/level_00.json"), json::json_pointer("/animals"), "many"); },
     "animals: expected a list"},
    {"level: level past 2^32", &kLevel,
     [] { return with(shipped("levels/level_00.json"), json::json_pointer("/level"), 4294967296LL); },
     "level: expected 0, the level of this file"},
    {"level: not JSON", &kLevel, [] { return std::string("{\"level\": 0,,}"); },
     "(file): not valid JSON at byte 13"},
    {"map: overflowing number", &kMap,
     [] { return with(shipped("map/map.json"), json::json_pointer("/seed"), {}, "1e400"); },
     "map.json: (file): number out of range at byte"},
    {"map: huge model string", &kMap,
     [] { return with(shipped("map/map.json"), json::json_pointer("/forest/kinds/0/model"), kHuge); },
     "(file): is larger than 1048576 bytes"},
    {"map: model not of the set", &kMap,
     [] { return with(shipped("map/map.json"), json::json_pointer("/forest/kinds/0/model"), kLong); },
     "forest.kinds[0].model: must be one of \"conifer\", \"broadleaf\""},
    {"map: huge list", &kMap,
     [] { return with(shipped("map/map.json"), json::json_pointer("/paths"), many(20000, {})); },
     "paths: has 20000 items; at most 64"},
    {"map: deep nesting", &kMap,
     [] { return with(shipped("map/map.json"), json::json_pointer("/exclusions"), {}, kDeep); },
     "(file): nested deeper than 32 levels"},
    {"map: wrong type", &kMap, [] { return with(shipped("map/map.json"), json::json_pointer("/forest"), json::array()); },
     "forest: expected an object"},
    {"map: long unknown key", &kMap, [] { return with(shipped("map/map.json"), json::json_pointer("/" + kLong), 1); },
     "... (1000 bytes): not a field of the map"},
    {"timeline: frames 2^63-1", &kTimeline,
     [] { return with(timeline(), json::json_pointer("/frames"), 9223372036854775807LL); },
     "frames: expected a whole number in 1..100000000"},
    {"timeline: frames 2^32+1", &kTimeline,
     [] { return with(timeline(), json::json_pointer("/frames"), 4294967297LL); },
     "frames: expected a whole number in 1..100000000"},
    {"timeline: frames 2^64", &kTimeline, [] { return with(timeline(), json::json_pointer("/frames"), {}, "18446744073709551616"); },
     "frames: expected a whole number in 1..100000000"},
    {"timeline: overflowing number", &kTimeline,
     [] { return with(timeline(), json::json_pointer("/frames"), {}, "1e400"); }, "number out of range at byte"},
    {"timeline: level 2^32+1", &kTimeline,
     [] { return with(timeline(), json::json_pointer("/start"), {{"level", 4294967297LL}}); },
     "start.level: expected a whole number in 0..16"},
    {"timeline: level 17", &kTimeline, [] { return with(timeline(), json::json_pointer("/start"), {{"level", 17}}); },
     "start.level: expected a whole number in 0..16"},
    {"timeline: event frame 2^63-1", &kTimeline,
     [] {
         return with(timeline(), json::json_pointer("/events"),
                     {{{"frame", 9223372036854775807LL}, {"press", "Play Button"}}});
     },
     "events[0].frame: expected a whole number in 0..99999999"},
    {"timeline: event time past the last frame", &kTimeline,
     [] { return with(timeline(), json::json_pointer("/events"), {{{"time", 1e30}, {"press", "Play Button"}}}); },
     "events[0].time: must lie in 0.."},
    {"timeline: huge name", &kTimeline,
     [] { return with(timeline(), json::json_pointer("/events"), {{{"frame", 1}, {"button", kHuge}}}); },
     "events[0].button: is 10485760 bytes long; at most 64"},
    {"timeline: deep nesting", &kTimeline, [] { return with(timeline(), json::json_pointer("/events"), {}, kDeep); },
     "nested deeper than 32 levels"},
    {"timeline: wrong type", &kTimeline, [] { return with(timeline(), json::json_pointer("/events"), json::object()); },
     "events: expected a list"},
    {"ad settings: overflowing number", &kAdSettings, [] { return std::string(R"({"bannerId": 1e400})"); },
     "ad settings ads.json: number out of range at byte 18; using the defaults"},
    {"ad settings: huge string", &kAdSettings,
     [] { return with(shipped("settings/ads.json"), json::json_pointer("/bannerId"), kHuge); },
     "ads.json: is larger than 65536 bytes"},
    {"ad settings: long identifier", &kAdSettings,
     [] { return with(shipped("settings/ads.json"), json::json_pointer("/bannerId"), kLong); },
     "field 'bannerId': expected a string of at most 256 bytes"},
    {"ad settings: overlong delay", &kAdSettings,
     [] { return with(shipped("settings/ads.json"), json::json_pointer("/simulation/video/loadDelay"), 1e300); },
     "field 'simulation.video.loadDelay': expected a number of seconds, 0..3600"},
    {"ad settings: deep nesting", &kAdSettings,
     [] { return with(shipped("settings/ads.json"), json::json_pointer("/simulation"), {}, kDeep); },
     "nested deeper than 32 levels"},
    {"ad settings: long unknown key", &kAdSettings,
     [] { return with(shipped("settings/ads.json"), json::json_pointer("/" + std::string(60000, 'k')), 1); },
     "... (60000 bytes)': unknown field, ignored"},
    {"ad settings: wrong type", &kAdSettings, [] { return std::string("[1, 2]"); }, "expected an object at the top"},
    {"menu links: overflowing number", &kMenuLinks, [] { return std::string(R"({"storePage": 1e400})"); },
     "menu links links.json: number out of range at byte"},
    {"menu links: huge string", &kMenuLinks,
     [] { return with(shipped("settings/menu_links.json"), json::json_pointer("/storePage"), kHuge); },
     "is larger than 16384 bytes"},
    {"menu links: long address", &kMenuLinks,
     [] { return with(shipped("settings/menu_links.json"), json::json_pointer("/storePage"), "https://" + std::string(3000, 'a')); },
     "field 'storePage': expected an http, https, market or itms-apps address of at most 2048 bytes"},
    {"menu links: deep nesting", &kMenuLinks, [] { return "{\"storePage\": " + kDeep + "}"; },
     "nested deeper than 32 levels"},
    {"menu links: wrong type", &kMenuLinks, [] { return std::string(R"({"storePage": 5})"); },
     "field 'storePage': expected an http"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoaderInput. A failing row is then shown by its title, not as the bytes of the struct.
void PrintTo(const LoaderInput& input, std::ostream* out) {
    *out << input.what;
}

class LoaderInputTest : public ::testing::TestWithParam<LoaderInput> {};

// No file can crash a loader, make it wait or hold much memory, or fill the log: each fault is
// one short message naming the file and the field.
TEST_P(LoaderInputTest, IsRefusedWithAShortMessageNamingTheField) {
    const std::string said = (*GetParam().loader)(GetParam().text());
    // The printed text is cut to 400 bytes, so a loader that repeats a 10 MB string cannot flood
    // the test's output.
    EXPECT_NE(said.find(GetParam().fragment), std::string::npos) << said.substr(0, 400);
    std::size_t longest = 0;
    // Walks the lines: for "ab\ncde" it measures 0..2, then 3..6, and stops at 7. With no newline
    // left, find gives npos and min turns that into the end of the text, so an error without a
    // newline is measured too.
    for (std::size_t start = 0, end; start < said.size(); start = end + 1) {
        end = std::min(said.find('\n', start), said.size());
        longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, 400u) << "a message must not carry the file's long text";
}

INSTANTIATE_TEST_SUITE_P(Inputs, LoaderInputTest, ::testing::ValuesIn(kInputs), [](const auto& info) {
    // Test names may hold letters, digits and underscores, so other characters become underscores:
    // "timeline: frames 2^64" gives timeline__frames_2_64. Titles must still differ after that, as
    // GoogleTest refuses duplicate names.
    std::string name = info.param.what;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

}  // namespace
