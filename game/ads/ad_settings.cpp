/*
 * Turns the JSON settings text into an AdSettings, starting from the defaults and overwriting a
 * field when its value passes its check. parse builds a table of fields, each pairing a name with
 * a function that checks a value and stores it through a reference; FieldReader walks the JSON
 * keys and runs the matching function. Nested objects repeat this with a longer path for the
 * messages. Problems go to the log, not to the caller, who gets a complete struct either way.
 */
#include "game/ads/ad_settings.h"

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "game/data/json_document.h"

namespace {

using nlohmann::json;

// Ample for the settings of three networks (the shipped file is 1 KB); unit identifiers are
// some 40 bytes; no simulated delay is longer than an hour.
constexpr std::size_t kMaxFileBytes = 64 << 10;
// The message in text() spells this limit out as 256, so the two must change together.
constexpr std::size_t kMaxTextBytes = 256;
// Also written out, as 3600, in the message of seconds().
constexpr double kMaxSeconds = 3600;

// The order must match BannerSizeAndPosition, because bannerType casts the index found here to
// that enum: "SmartBannerTopCenter" at index 6 becomes the value 6.
constexpr std::array<std::string_view, 12> kBannerNames = {
    "BannerTopCenter",    "BannerTopRight",          "BannerTopLeft",          "BannerBottomCenter",
    "BannerBottomRight",  "BannerBottomLeft",        "SmartBannerTopCenter",   "SmartBannerTopRight",
    "SmartBannerTopLeft", "SmartBannerBottomCenter", "SmartBannerBottomRight", "SmartBannerBottomLeft",
};

// Reads one JSON object's fields into their places; every complaint names the file and the
// field's full path.
class FieldReader {
  public:
    // The file name is kept by reference, so the string must outlive the reader; the path is moved
    // in and owned.
    FieldReader(const std::string& file, std::string path) : file_(file), path_(std::move(path)) {}

    using Read = std::function<bool(const json&)>;  // false: the value does not fit
    // read both checks and stores: it writes its target only when the value fits, which is what
    // keeps the default otherwise.
    struct Field {
        std::string_view name;
        std::string_view expected;
        Read read;
    };

    // Walks the keys present in the JSON, not the table, so a field missing from the file keeps
    // its default without a message. One bad field does not stop the others.
    void readAll(const json& object, const std::vector<Field>& fields) const {
        for (const auto& [key, value] : object.items()) {
            const Field* field = find(fields, key);
            if (!field) {
                engine::Log::warning(prefix(key) + "unknown field, ignored");
            } else if (!field->read(value)) {
                engine::Log::error(prefix(key) + "expected " + std::string(field->expected) +
                                   "; the default is kept");
            }
        }
    }
    // Joins with a dot below the top level: path "simulation" and key "splashSeconds" give
    // "simulation.splashSeconds", while an empty path gives the bare key.
    std::string pathOf(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }
    const std::string& file() const { return file_; }

  private:
    static const Field* find(const std::vector<Field>& fields, std::string_view key) {
        for (const Field& f : fields) {
            if (f.name == key) return &f;
        }
        return nullptr;
    }
    std::string prefix(std::string_view key) const {
        return "ad settings " + file_ + ": field '" + JsonDocument::shown(pathOf(key)) + "': ";
    }

    const std::string& file_;
    std::string path_;
};

FieldReader::Field flag(std::string_view name, bool& out) {
    return {name, "true or false",
            [&out](const json& v) { return v.is_boolean() && (out = v.get<bool>(), true); }};
}

FieldReader::Field text(std::string_view name, std::string& out) {
    return {name, "a string of at most 256 bytes", [&out](const json& v) {
                // The type test comes first because get throws on another type. The limit counts
                // bytes, so non-ASCII text reaches it with fewer characters.
                return v.is_string() && v.get<std::string>().size() <= kMaxTextBytes && (out = v.get<std::string>(), true);
            }};
}

FieldReader::Field seconds(std::string_view name, float& out) {
    return {name, "a number of seconds, 0..3600", [&out](const json& v) {
                // The range is tested as a double, before the value is narrowed to float. Both
                // ends are accepted: 0 and 3600 fit, -1 and 3600.5 do not.
                const bool fits = v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxSeconds;
                return fits && (out = v.get<float>(), true);
            }};
}

FieldReader::Field gameId(std::string_view name, std::string& out) {
    return {name, "a string of 7 digits (or empty)", [&out](const json& v) {
                if (!v.is_string()) return false;
                const std::string s = v.get<std::string>();
                // "1234567" passes; "123456" and "12345a7" do not. An empty string is accepted
                // separately below and clears the id.
                const bool digits = s.size() == 7 && s.find_first_not_of("0123456789") == std::string::npos;
                return (s.empty() || digits) && (out = s, true);
            }};
}

FieldReader::Field bannerType(std::string_view name, BannerSizeAndPosition& out) {
    return {name, "one of BannerTopCenter ... SmartBannerBottomLeft", [&out](const json& v) {
                if (!v.is_string()) return false;
                for (std::size_t i = 0; i < kBannerNames.size(); ++i) {
                    if (kBannerNames[i] == v.get<std::string>()) {
                        out = static_cast<BannerSizeAndPosition>(i);
                        return true;
                    }
                }
                return false;
            }};
}

FieldReader::Field outcome(std::string_view name, engine::AdShowOutcome& out) {
    return {name, "\"finished\", \"skipped\" or \"failed\"", [&out](const json& v) {
                // A value that is not a string ends up as nullopt, the same as an unknown name, so
                // both are refused by the one test below.
                auto o = v.is_string() ? engine::AdSimulationSettings::outcomeNamed(v.get<std::string>())
                                       : std::nullopt;
                return o && (out = *o, true);
            }};
}

// Reads one inventory's block with a reader one level deeper. parent.file() returns the reference
// to the original name, so the temporary reader holds nothing that dies early.
void readFill(const FieldReader& parent, std::string_view name, const json& v, engine::AdFill& fill) {
    FieldReader(parent.file(), parent.pathOf(name))
        .readAll(v, {flag("fill", fill.fill), seconds("loadDelay", fill.loadDelaySeconds),
                     outcome("outcome", fill.outcome), seconds("showSeconds", fill.showSeconds),
                     flag("reportTwice", fill.reportTwice)});
}

// Captures top and sim by reference, so the field must be used while both are alive, as parse
// does. Bad values inside the block are reported one by one; the block itself is refused only when
// it is not an object.
FieldReader::Field simulationBlock(const FieldReader& top, engine::AdSimulationSettings& sim) {
    return {"simulation", "an object", [&top, &sim](const json& v) {
                if (!v.is_object()) return false;
                FieldReader reader(top.file(), "simulation");
                std::vector<FieldReader::Field> fields = {flag("videoSupported", sim.videoSupported),
                                                          seconds("splashSeconds", sim.splashSeconds)};
                // Each inventory kind adds a field under its own name. The lambdas refer to the
                // local reader, which is fine because readAll runs them before this function
                // returns.
                for (std::size_t i = 0; i < engine::kAdInventoryCount; ++i) {
                    const auto stock = static_cast<engine::AdInventory>(i);
                    const std::string_view name = engine::AdSimulationSettings::name(stock);
                    fields.push_back({name, "an object", [&reader, &sim, stock, name](const json& f) {
                                          if (!f.is_object()) return false;
                                          readFill(reader, name, f, sim.fill(stock));
                                          return true;
                                      }});
                }
                reader.readAll(v, fields);
                return true;
            }};
}

}  // namespace

AdSettings AdSettings::parse(std::string_view source, const std::string& fileName) {
    AdSettings s;
    std::string error;
    // The size limit is applied here as well as in load, because parse can also be given text
    // directly.
    const std::optional<json> root = JsonDocument::parse(source, kMaxFileBytes, error);
    if (!root) {
        engine::Log::error("ad settings " + fileName + ": " + error + "; using the defaults");
        return s;
    }
    if (!root->is_object()) {
        engine::Log::error("ad settings " + fileName + ": expected an object at the top; using the defaults");
        return s;
    }
    FieldReader top(fileName, "");
    top.readAll(
        *root, {flag("IsAdmobTestAds", s.IsAdmobTestAds), flag("IsVantorTestAds", s.IsVantorTestAds),
                bannerType("bannerSizePos", s.bannerSizePos), text("bannerId", s.bannerId),
                text("interstitialId", s.interstitialId), text("admobRewardedVideoId", s.admobRewardedVideoId),
                gameId("VantorGameId", s.VantorGameId),
                text("VantorRewardedVideoPlacementId", s.VantorRewardedVideoPlacementId),
                text("placementId", s.placementId), simulationBlock(top, s.simulation)});
    return s;
}

AdSettings AdSettings::load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = JsonDocument::read(file, kMaxFileBytes, error);
    if (!text) {
        engine::Log::error("ad settings " + file.string() + ": " + error + "; using the defaults");
        return {};
    }
    return parse(*text, file.string());
}

std::optional<AdSettings::Mode> AdSettings::modeNamed(std::string_view name) {
    if (name == "sim") return Mode::Sim;
    if (name == "off") return Mode::Off;
    return std::nullopt;
}

// Off replaces the configured simulation in the returned copy and leaves the simulation field as
// it was read. The JSON has no field for mode, so parse leaves it at Sim.
engine::AdSimulationSettings AdSettings::effectiveSimulation() const {
    return mode == Mode::Off ? engine::AdSimulationSettings::off() : simulation;
}
