#include "game/bot/input_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/data/json_document.h"
#include "game/data/json_text.h"
#include "game/data/level_catalogue.h"

using nlohmann::json;

namespace {

constexpr const char* kFormatKey = "antler-ridge-inputs";
constexpr int kFormatVersion = 1;
/// A timeline without a length runs this long past its last event.
constexpr long long kTailFrames = 60;
/// As long as a run may be asked to last (--frames), so no sum of frames can overflow.
constexpr long long kMaxFrames = 100'000'000;
/// A recorded hunt holds a few events a frame; these bounds leave room for hours of them.
constexpr std::size_t kMaxEvents = 1'000'000;
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxNameBytes = 64;

/// Floats as the shortest text that reads back as the same float.
std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

std::string text(const std::string& s) {
    return JsonText::dump(json(s), "a timeline's name");
}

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

struct Fault {
    std::string what;
};

float numberAt(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) throw Fault{where + ": \"" + key + "\" must be a number"};
    const double v = it->get<double>();
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        throw Fault{where + ": \"" + key + "\" must be finite"};
    return static_cast<float>(v);
}

std::string nameAt(const json& object, const char* key, const std::string& where) {
    const json& v = object.at(key);
    if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > kMaxNameBytes)
        throw Fault{where + ": \"" + key + "\" must be a name of 1.." + std::to_string(kMaxNameBytes) +
                    " bytes"};
    return v.get<std::string>();
}

bool wholeIn(const json& v, long long min, long long max) {
    if (!v.is_number_integer()) return false;
    // Numbers of 0 and more read as unsigned, so 2^63 and more cannot wrap round to a small one.
    if (v.is_number_unsigned())
        return v.get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
               v.get<long long>() >= min;
    return v.get<long long>() >= min && v.get<long long>() <= max;
}

/// A whole number in min..max (max >= 0), or the fault that names `key` and the range.
long long wholeAt(const json& object, const char* key, const std::string& where, long long min,
                  long long max) {
    const json& v = object.at(key);
    if (!wholeIn(v, min, max)) {
        throw Fault{where + ": \"" + key + "\" must be a whole number in " + std::to_string(min) + ".." +
                    std::to_string(max)};
    }
    return v.get<long long>();
}

long long frameOf(const json& e, float frameSeconds, const std::string& where) {
    if (e.contains("frame")) return wholeAt(e, "frame", where, 0, kMaxFrames - 1);
    if (e.contains("time")) {
        const double t = numberAt(e, "time", where);
        const double lastTime = static_cast<double>(kMaxFrames - 1) * static_cast<double>(frameSeconds);
        if (t < 0 || t > lastTime)
            throw Fault{where + ": \"time\" must lie in 0.." + std::to_string(lastTime)};
        return std::llround(t / static_cast<double>(frameSeconds));
    }
    throw Fault{where + ": needs \"frame\" or \"time\""};
}

InputEvent readEvent(const json& e, float frameSeconds, const std::string& where) {
    if (!e.is_object()) throw Fault{where + ": must be an object"};
    InputEvent out;
    out.frame = frameOf(e, frameSeconds, where);
    if (e.contains("button")) {
        out.kind = InputEvent::Kind::Button;
        out.name = nameAt(e, "button", where);
        const auto held = e.find("held");
        if (held != e.end() && !held->is_boolean()) throw Fault{where + ": \"held\" must be true or false"};
        out.held = held == e.end() || held->get<bool>();
    } else if (e.contains("axis")) {
        out.kind = InputEvent::Kind::Axis;
        out.name = nameAt(e, "axis", where);
        out.value = numberAt(e, "value", where);
    } else if (e.contains("look")) {
        const json& look = e.at("look");
        if (look.is_null()) {
            out.kind = InputEvent::Kind::LookRelease;
        } else if (look.is_object()) {
            out.kind = InputEvent::Kind::Look;
            out.yaw = numberAt(look, "yaw", where + ".look");
            out.pitch = numberAt(look, "pitch", where + ".look");
        } else {
            throw Fault{where + ": \"look\" must be {\"yaw\": .., \"pitch\": ..} or null"};
        }
    } else if (e.contains("press")) {
        out.kind = InputEvent::Kind::Press;
        out.name = nameAt(e, "press", where);
    } else if (e.contains("back")) {
        if (e.at("back") != true) throw Fault{where + ": \"back\" must be true"};
        out.kind = InputEvent::Kind::Back;
    } else {
        throw Fault{where + ": needs one of \"button\", \"axis\", \"look\", \"press\", \"back\""};
    }
    return out;
}

RunStart readStart(const json& root) {
    RunStart start;
    if (!root.contains("start")) return start;
    const json& s = root.at("start");
    if (!s.is_object()) throw Fault{"start: must be an object"};
    if (s.contains("level")) start.level = static_cast<int>(wholeAt(s, "level", "start", 0, kLevelCount - 1));
    if (s.contains("scene")) start.scene = nameAt(s, "scene", "start");
    if (s.contains("offline")) {
        if (!s.at("offline").is_boolean()) throw Fault{"start.offline: must be true or false"};
        start.offline = s.at("offline").get<bool>();
    }
    if (s.contains("manualFire")) {
        if (!s.at("manualFire").is_boolean()) throw Fault{"start.manualFire: must be true or false"};
        start.manualFire = s.at("manualFire").get<bool>();
    }
    return start;
}

InputTimeline readTimeline(const json& root) {
    if (!root.is_object()) throw Fault{"the file must hold one JSON object"};
    if (!root.contains(kFormatKey) || root.at(kFormatKey) != kFormatVersion) {
        throw Fault{std::string("\"") + kFormatKey + "\" must be " + std::to_string(kFormatVersion)};
    }
    InputTimeline t;
    if (root.contains("seed")) {
        if (!root.at("seed").is_number_unsigned()) throw Fault{"seed: must be a whole number >= 0"};
        t.seed = root.at("seed").get<uint64_t>();
    }
    if (root.contains("frameSeconds")) {
        t.frameSeconds = numberAt(root, "frameSeconds", "top level");
        if (t.frameSeconds <= 0 || t.frameSeconds > 1) throw Fault{"frameSeconds: must lie in (0, 1]"};
    }
    t.start = readStart(root);
    if (root.contains("frames")) t.frames = wholeAt(root, "frames", "top level", 1, kMaxFrames);
    if (root.contains("endState")) t.endState = nameAt(root, "endState", "top level");
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array()) throw Fault{"events: must be a list"};
    if (events->size() > kMaxEvents) {
        throw Fault{"events: has " + std::to_string(events->size()) + " items; at most " +
                    std::to_string(kMaxEvents)};
    }
    for (size_t i = 0; i < events->size(); ++i) {
        t.events.push_back(readEvent((*events)[i], t.frameSeconds, "events[" + std::to_string(i) + "]"));
    }
    // A hand-written file may list a frame's events out of order; within a frame the order stays.
    std::stable_sort(t.events.begin(), t.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return t;
}

}  // namespace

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
    if (start.level) {
        out += "\"level\": " + std::to_string(*start.level);
    } else if (!start.scene.empty()) {
        out += "\"scene\": " + text(start.scene);
    }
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
    } catch (const Fault& f) {
        error = f.what;
    } catch (const std::exception& e) {
        error = std::string("cannot be read (") + e.what() + ")";
    }
    return std::nullopt;
}

std::optional<InputTimeline> InputTimeline::load(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> bytes = JsonDocument::read(file, kMaxFileBytes, error);
    std::optional<InputTimeline> timeline = bytes ? parse(*bytes, error) : std::nullopt;
    if (!timeline) error = file.string() + ": " + error;
    return timeline;
}

bool InputTimeline::save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out << toJson() && out.flush()) return true;
    error = file.string() + ": cannot be written";
    return false;
}
