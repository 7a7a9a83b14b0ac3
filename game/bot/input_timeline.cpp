/*
 * Writes an input timeline as JSON text and reads such text back, checking each field on the way
 * in. Reading goes from load through parse to readTimeline, which settles the seconds per frame
 * before it reads the events, as readEvent needs them to turn a time into a frame. The readers
 * report a bad field by throwing FieldError, and parse turns that into an error text and an empty
 * result. Writing goes from save through toJson to eventJson. The two directions spell out the
 * event keys separately, so a change to one must be made in the other.
 */
#include "game/bot/input_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/data/field_error.h"
#include "game/data/field_reader.h"
#include "game/data/json_document.h"
#include "game/data/json_text.h"
#include "game/data/level_catalogue.h"

using nlohmann::json;

namespace {

// Serves as both the file's mark and its version field: readTimeline refuses a root without this
// key or with another value than kFormatVersion.
constexpr const char* kFormatKey = "antler-ridge-inputs";
constexpr int kFormatVersion = 1;
/// A timeline without a length runs this long past its last event.
constexpr long long kTailFrames = 60;
/// As long as a run may be asked to last (--frames), so no sum of frames can overflow.
constexpr long long kMaxFrames = 100'000'000;
/// A recorded hunt holds a few events a frame; these bounds leave room for hours of them.
constexpr std::size_t kMaxEvents = 1'000'000;
// 64 MiB. The shift is done in size_t, and both the file read and the parse are held to it.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxNameBytes = 64;

/// Floats as the shortest text that reads back as the same float.
std::string number(float v) {
    // Nine significant digits tell any two floats apart, so a replay gets the exact recorded
    // value: 0.1f is written as 0.100000001. The longest such text, sign and exponent included,
    // fits well within the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

// The result brings its own quotes, so callers add none around it.
std::string text(const std::string& s) {
    return JsonText::dump(json(s), "a timeline's name");
}

// Always writes the frame, never a time, so a saved recording does not depend on rounding when it
// is read back.
std::string eventJson(const InputEvent& e) {
    std::string out = "{\"frame\": " + std::to_string(e.frame) + ", ";
    switch (e.kind) {
        case InputEvent::Kind::Button:
            out += "\"button\": " + text(e.name) + ", \"held\": " + (e.held ? "true" : "false");
            break;
        case InputEvent::Kind::Axis:
            out += "\"axis\": " + text(e.name) + ", \"value\": " + number(e.value);
            break;
        case InputEvent::Kind::Look:
            out += "\"look\": {\"yaw\": " + number(e.yaw) + ", \"pitch\": " + number(e.pitch) + "}";
            break;
        case InputEvent::Kind::LookRelease:
            out += "\"look\": null";
            break;
        case InputEvent::Kind::Press:
            out += "\"press\": " + text(e.name);
            break;
        case InputEvent::Kind::Back:
            out += "\"back\": true";
            break;
    }
    return out + "}";
}

// --- reading ---------------------------------------------------------------------------------

using R = FieldReader;
constexpr auto& join = FieldError::join;

// An event's frame, given directly or as seconds from the start; "frame" wins when both are there.
// A time goes to the nearest frame: 0.27 at 0.1 seconds a frame is 2.7, so frame 3. frameSeconds
// must be above 0, which readTimeline checks before it reads any event.
long long frameOf(const json& e, float frameSeconds, const std::string& where) {
    if (e.contains("frame")) return R::whole(e, where, "frame", 0, kMaxFrames - 1);
    if (e.contains("time")) {
        // The frame limit in seconds, so both ways of giving the moment share one bound: at 0.02
        // seconds a frame it is about 2,000,000 seconds. Worked out in double, as a float cannot
        // hold 99,999,999 exactly.
        const double lastTime = static_cast<double>(kMaxFrames - 1) * static_cast<double>(frameSeconds);
        const double t = R::number(e, where, "time", 0, static_cast<float>(lastTime));
        return std::llround(t / static_cast<double>(frameSeconds));
    }
    throw FieldError(where, "needs \"frame\" or \"time\"");
}

// The key that names an event's kind and the keys such an event may hold besides its time.
struct EventKey {
    const char* key;
    std::initializer_list<std::string_view> known;
};
// Row order decides when an event holds several of these keys: one with "button" and "axis" counts
// as a button event, and "axis" is then not among its known keys. A look release has no row of its
// own, being a "look" whose value is null.
const EventKey kEventKeys[] = {
    {"button", {"frame", "time", "button", "held"}},
    {"axis", {"frame", "time", "axis", "value"}},
    {"look", {"frame", "time", "look"}},
    {"press", {"frame", "time", "press"}},
    {"back", {"frame", "time", "back"}},
};

InputEvent readEvent(const json& e, float frameSeconds, const std::string& where) {
    if (!e.is_object()) throw FieldError(where, "expected an object");
    const EventKey* kind = nullptr;
    for (const EventKey& k : kEventKeys) {
        // Keeps the first match; later rows do not replace it.
        if (!kind && e.contains(k.key)) kind = &k;
    }
    if (!kind) throw FieldError(where, "needs one of \"button\", \"axis\", \"look\", \"press\", \"back\"");
    R::object(e, where, kind->known, std::string("a ") + kind->key + " event");
    InputEvent out;
    out.frame = frameOf(e, frameSeconds, where);
    const std::string key = kind->key;
    if (key == "button") {
        out.kind = InputEvent::Kind::Button;
        out.name = R::name(e, where, "button", kMaxNameBytes);
        const json* held = R::optional(e, "held");
        // Without "held" the button goes down, so a hand-written press needs only the name;
        // letting go must be spelled out as false.
        out.held = !held || R::flag(*held, join(where, "held"));
    } else if (key == "axis") {
        out.kind = InputEvent::Kind::Axis;
        out.name = R::name(e, where, "axis", kMaxNameBytes);
        out.value = R::anyNumber(R::member(e, where, "value"), join(where, "value"));
    } else if (key == "look") {
        const json& look = e.at("look");
        const std::string field = join(where, "look");
        if (look.is_null()) {
            out.kind = InputEvent::Kind::LookRelease;
        } else {
            if (!look.is_object()) throw FieldError(field, "expected {\"yaw\": .., \"pitch\": ..} or null");
            R::object(look, field, {"yaw", "pitch"}, "a look");
            out.kind = InputEvent::Kind::Look;
            out.yaw = R::anyNumber(R::member(look, field, "yaw"), join(field, "yaw"));
            out.pitch = R::anyNumber(R::member(look, field, "pitch"), join(field, "pitch"));
        }
    } else if (key == "press") {
        out.kind = InputEvent::Kind::Press;
        out.name = R::name(e, where, "press", kMaxNameBytes);
    } else {
        // Reached only for "back", the one key left. It has no released form, so nothing but true
        // is accepted. A new row in kEventKeys needs its own branch above, or it would land here.
        if (e.at("back") != true) throw FieldError(join(where, "back"), "must be true");
        out.kind = InputEvent::Kind::Back;
    }
    return out;
}

// Without a "start" the RunStart defaults stand, and each key left out keeps its own default.
RunStart readStart(const json& root) {
    RunStart start;
    const json* s = R::optional(root, "start");
    if (!s) return start;
    R::object(*s, "start", {"level", "scene", "offline", "manualFire"}, "the start");
    // The level is an index from 0, so the last one allowed is kLevelCount - 1.
    if (s->contains("level")) start.level = static_cast<int>(R::whole(*s, "start", "level", 0, kLevelCount - 1));
    if (s->contains("scene")) start.scene = R::name(*s, "start", "scene", kMaxNameBytes);
    if (const json* offline = R::optional(*s, "offline")) start.offline = R::flag(*offline, "start.offline");
    if (const json* manual = R::optional(*s, "manualFire")) start.manualFire = R::flag(*manual, "start.manualFire");
    return start;
}

InputTimeline readTimeline(const json& root) {
    R::object(root, "", {kFormatKey, "seed", "frameSeconds", "start", "frames", "endState", "events"}, "a timeline");
    if (!root.contains(kFormatKey) || root.at(kFormatKey) != kFormatVersion)
        throw FieldError(kFormatKey, "must be " + std::to_string(kFormatVersion));
    InputTimeline t;
    if (const json* seed = R::optional(root, "seed")) {
        // The parser stores whole numbers without a sign as unsigned, so 7 passes while -7 and 7.0
        // are refused, and large seeds keep all 64 bits.
        if (!seed->is_number_unsigned()) throw FieldError("seed", "expected a whole number >= 0");
        t.seed = seed->get<uint64_t>();
    }
    if (root.contains("frameSeconds")) {
        t.frameSeconds = R::number(root, "", "frameSeconds", 0, 1);
        // Zero is refused apart from the range, because frameOf divides by this value.
        if (t.frameSeconds <= 0) throw FieldError("frameSeconds", "must lie in (0, 1]");
    }
    t.start = readStart(root);
    if (root.contains("frames")) t.frames = R::whole(root, "", "frames", 1, kMaxFrames);
    if (root.contains("endState")) t.endState = R::name(root, "", "endState", kMaxNameBytes);
    const json& events = R::list(R::member(root, "", "events"), "events", kMaxEvents);
    for (size_t i = 0; i < events.size(); ++i)
        t.events.push_back(readEvent(events[i], t.frameSeconds, FieldError::at("events", i)));
    // A hand-written file may list a frame's events out of order; within a frame the order stays.
    std::stable_sort(t.events.begin(), t.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return t;
}

}  // namespace

// An explicit frame count wins, even over later events. Otherwise the last event sets it: one on
// frame 99 gives 100 + 60 = 160 frames, and no events give 60. Events must be in frame order, as
// only the last is looked at.
long long InputTimeline::length() const {
    if (frames) return *frames;
    return (events.empty() ? 0 : events.back().frame + 1) + kTailFrames;
}

std::string InputTimeline::toJson() const {
    std::string out = "{\n";
    out += std::string("  \"") + kFormatKey + "\": " + std::to_string(kFormatVersion) + ",\n";
    out += "  \"seed\": " + std::to_string(seed) + ",\n";
    out += "  \"frameSeconds\": " + number(frameSeconds) + ",\n";
    out += "  \"start\": {";
    // A level takes precedence: a scene set beside it is not written.
    if (start.level) {
        out += "\"level\": " + std::to_string(*start.level);
    } else if (!start.scene.empty()) {
        out += "\"scene\": " + text(start.scene);
    }
    // The comma depends on whether a field was written before this one; a new start field must
    // extend these conditions too.
    if (start.offline)
        out += std::string(start.level || !start.scene.empty() ? ", " : "") + "\"offline\": true";
    if (start.manualFire)
        out += std::string(start.level || !start.scene.empty() || start.offline ? ", " : "") +
               "\"manualFire\": true";
    out += "},\n";
    if (frames) out += "  \"frames\": " + std::to_string(*frames) + ",\n";
    if (!endState.empty()) out += "  \"endState\": " + text(endState) + ",\n";
    out += "  \"events\": [";
    for (size_t i = 0; i < events.size(); ++i)
        out += std::string(i ? ",\n    " : "\n    ") + eventJson(events[i]);
    out += events.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::optional<InputTimeline> InputTimeline::parse(std::string_view text, std::string& error) {
    const std::optional<json> root = JsonDocument::parse(text, kMaxFileBytes, error);
    if (!root) return std::nullopt;
    try {
        return readTimeline(*root);
    } catch (const FieldError& f) {
        // Puts the field's path before the reason, so the message tells where in the file to look.
        error = f.field + ": " + f.what();
    } catch (const std::exception& e) {
        error = std::string("cannot be read (") + e.what() + ")";
    }
    return std::nullopt;
}

std::optional<InputTimeline> InputTimeline::load(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> bytes = JsonDocument::read(file, kMaxFileBytes, error);
    std::optional<InputTimeline> timeline = bytes ? parse(*bytes, error) : std::nullopt;
    // Covers a failed read and a failed parse alike; parse itself knows no file name.
    if (!timeline) error = file.string() + ": " + error;
    return timeline;
}

bool InputTimeline::save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Flushed before success is reported, since a full disk may show only when the buffered text
    // is written out.
    if (out << toJson() && out.flush()) return true;
    error = file.string() + ": cannot be written";
    return false;
}
