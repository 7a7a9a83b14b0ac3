/*
 * Turns the text of a map file into checked MapData. load() reads the bytes and hands them to
 * parse(), which builds the JSON tree and lets readMap() run one reader per section. The first
 * fault throws, and parse() turns it into a message naming file, field and cause, so the caller
 * gets a whole map or an error, not a part of a map. Order matters in readMap(): the size comes
 * first because half of it bounds the plan points, and the areas come before the lake, which is
 * checked against them.
 */
#include "game/map/map_data_loader.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/data/field_error.h"
#include "game/data/field_reader.h"
#include "game/data/json_document.h"
#include "game/data/level_catalogue.h"
#include "game/map/scenery_model.h"

using engine::Vector2;
using nlohmann::json;

namespace {

/// Map sizes a phone can hold and a bake can tile (metres).
constexpr float kMinMapSize = 32;
// Also the coarse range in which point() reads a coordinate, before the test against the real map.
constexpr float kMaxMapSize = 4096;

// Far above the map of the game (24 KB, 12 paths of at most 4 points, 2 kinds of tree), low
// enough that no file can make the map slow to generate or large to hold.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxPaths = 64;
constexpr std::size_t kMaxPathPoints = 256;
constexpr std::size_t kMaxTreeKinds = 8;
constexpr std::size_t kMaxExclusions = 256;

// Both build the path by which an error names its field: join adds a key to its parent ("" for the
// root), at adds an index to a list.
constexpr auto& join = FieldError::join;
constexpr auto& at = FieldError::at;

using R = FieldReader;

/// An object whose keys are all among `known` (so a misspelt optional key is caught).
const json& object(const json& v, const std::string& field, std::initializer_list<std::string_view> known) {
    return R::object(v, field, known, "the map");
}

const json& member(const json& o, const std::string& parent, const char* key) {
    return R::member(o, parent, key);
}

float numberIn(const json& v, const std::string& field, float min, float max) {
    return R::number(v, field, min, max);
}

float field(const json& o, const std::string& parent, const char* key, float min, float max) {
    return R::number(o, parent, key, min, max);
}

long long whole(const json& o, const std::string& parent, const char* key, long long min, long long max) {
    return R::whole(o, parent, key, min, max);
}

const json& list(const json& o, const std::string& parent, const char* key, std::size_t maxItems) {
    return R::list(member(o, parent, key), join(parent, key), maxItems);
}

/// One of a fixed set of names.
template <size_t N>
std::string oneOf(const json& o, const std::string& parent, const char* key, const std::string_view (&names)[N]) {
    return R::oneOf(member(o, parent, key), join(parent, key), names);
}

/// A fixed-length list of numbers, each in min..max.
template <size_t N>
std::array<float, N> numbers(const json& v, const std::string& field, float min, float max) {
    // The length must match exactly: a point given as three numbers is refused, not cut to two.
    if (!v.is_array() || v.size() != N)
        throw FieldError(field, "expected a list of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = numberIn(v[i], at(field, i), min, max);
    return out;
}

/// A plan point that lies on the map.
Vector2 point(const json& v, const std::string& field, Vector2 half) {
    // The second number is z, kept in the Vector2's y. Half a map is at most 2048 m, so the coarse
    // range refuses no point on the map and the next test decides: on a 100 m map 50 is on the
    // edge and accepted, 50.1 is not.
    const auto p = numbers<2>(v, field, -kMaxMapSize, kMaxMapSize);
    if (std::abs(p[0]) > half.x || std::abs(p[1]) > half.y) throw FieldError(field, "lies outside the map");
    return {p[0], p[1]};
}

/// A [min, max] scale pair.
void scales(const json& o, const std::string& parent, float& min, float& max) {
    const auto s = numbers<2>(member(o, parent, "scale"), join(parent, "scale"), 0.05f, 20);
    // Equal scales pass, which gives one fixed size; min and max are written only once the pair is
    // in order.
    if (s[0] > s[1]) throw FieldError(join(parent, "scale"), "the smaller scale comes first");
    min = s[0];
    max = s[1];
}

/// A circle of the map must lie wholly on it.
void inside(Vector2 centre, float radius, Vector2 half, const std::string& field) {
    // With a half size of 50 and a centre at x = 40, a radius of 10 just touches the edge and
    // passes, 11 fails. Callers pass the inner radius only, so an area's blend or a lake's shore
    // may run past the edge.
    if (std::abs(centre.x) + radius > half.x || std::abs(centre.y) + radius > half.y) {
        throw FieldError(field, "reaches past the map's edge");
    }
}

// Compares squares, which needs no root. Touching is not overlapping: radii 10 and 20 with centres
// 30 apart give 900 < 900, false.
bool overlaps(Vector2 a, float ra, Vector2 b, float rb) {
    return (a - b).sqrMagnitude() < (ra + rb) * (ra + rb);
}

HillData hills(const json& v) {
    const std::string f = "hills";
    // Called for its check of the keys alone; the values are read from v below.
    object(v, f, {"amplitude", "wavelength", "octaves", "persistence"});
    HillData h;
    h.amplitude = field(v, f, "amplitude", 0, 200);
    h.wavelength = field(v, f, "wavelength", 1, 10000);
    // With a wavelength of 100 m the eighth octave has crests 100 / 128 = 0.78 m apart.
    h.octaves = static_cast<int>(whole(v, f, "octaves", 1, 8));
    h.persistence = field(v, f, "persistence", 0, 1);
    return h;
}

MapArea area(const json& v, const std::string& f, size_t index, Vector2 half) {
    object(v, f, {"level", "centre", "radius", "blend", "height"});
    MapArea a;
    a.level = static_cast<int>(whole(v, f, "level", 0, kLevelCount - 1));
    // Holds the rule that areas[i] is the area of level i, so a level number can serve as the
    // index.
    if (a.level != static_cast<int>(index))
        throw FieldError(join(f, "level"),
                         "areas are listed in level order: expected " + std::to_string(index));
    a.centre = point(member(v, f, "centre"), join(f, "centre"), half);
    a.radius = field(v, f, "radius", 5, 500);
    a.blend = field(v, f, "blend", 0, 500);
    inside(a.centre, a.radius, half, join(f, "radius"));
    // A flag is needed because 0 is a valid height; without the key, hasHeight stays false.
    if (v.contains("height")) {
        a.hasHeight = true;
        a.height = field(v, f, "height", -500, 500);
    }
    return a;
}

std::vector<MapArea> areas(const json& root, Vector2 half) {
    const json& v = list(root, "", "areas", kLevelCount);
    // The cap in list() stops a longer list, this a shorter one.
    if (v.size() != static_cast<size_t>(kLevelCount))
        throw FieldError("areas", "expected one per level: " + std::to_string(kLevelCount));
    std::vector<MapArea> out;
    for (size_t i = 0; i < v.size(); ++i) {
        out.push_back(area(v[i], at("areas", i), i, half));
        // Each area is held against the earlier ones, so a pair is tested once (1-0, 2-0, 2-1) and
        // the error is put on the later area. Blends may cross, since only the radii count.
        for (size_t j = 0; j < i; ++j) {
            if (overlaps(out[i].centre, out[i].radius, out[j].centre, out[j].radius)) {
                throw FieldError(at("areas", i), "overlaps " + at("areas", j));
            }
        }
    }
    return out;
}

std::vector<MapPath> paths(const json& root, Vector2 half) {
    const json& v = list(root, "", "paths", kMaxPaths);
    std::vector<MapPath> out;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string f = at("paths", i);
        object(v[i], f, {"width", "points"});
        MapPath p;
        p.width = field(v[i], f, "width", 1, 50);
        const json& pts = list(v[i], f, "points", kMaxPathPoints);
        // With a single point MapPath::distanceTo would return 1e30 everywhere, and the trail
        // would keep nothing free.
        if (pts.size() < 2) throw FieldError(join(f, "points"), "a path needs at least 2 points");
        for (size_t k = 0; k < pts.size(); ++k)
            p.points.push_back(point(pts[k], at(join(f, "points"), k), half));
        out.push_back(std::move(p));
    }
    return out;
}

MapLake lake(const json& root, Vector2 half, const std::vector<MapArea>& areas) {
    MapLake l;
    // This must come before root["lake"]: on a const json, operator[] with a missing key is
    // undefined behaviour. A map without a lake keeps present at false.
    if (!root.contains("lake")) return l;
    const std::string f = "lake";
    const json& v = object(root["lake"], f, {"centre", "radius", "depth", "shore"});
    l.present = true;
    l.centre = point(member(v, f, "centre"), join(f, "centre"), half);
    l.radius = field(v, f, "radius", 2, 1000);
    l.depth = field(v, f, "depth", 0.1f, 50);
    l.shore = field(v, f, "shore", 0, 500);
    inside(l.centre, l.radius, half, join(f, "radius"));
    // Only the water is tested against the clearings' flat circles; the shore may reach into them.
    for (size_t i = 0; i < areas.size(); ++i) {
        if (overlaps(l.centre, l.radius, areas[i].centre, areas[i].radius))
            throw FieldError(f, "covers " + at("areas", i));
    }
    return l;
}

TreeKind treeKind(const json& v, const std::string& f) {
    object(v, f, {"model", "share", "trunkRadius", "trunkHeight", "scale"});
    TreeKind k;
    k.model = oneOf(v, f, "model", kTreeModels);
    // The least share is above 0, so the shares of a forest add up to more than 0 whatever the
    // kinds.
    k.share = field(v, f, "share", 0.001f, 1000);
    k.trunkRadius = field(v, f, "trunkRadius", 0.02f, 5);
    k.trunkHeight = field(v, f, "trunkHeight", 0.5f, 100);
    scales(v, f, k.minScale, k.maxScale);
    return k;
}

ForestData forest(const json& root) {
    const std::string f = "forest";
    const json& v =
        object(member(root, "", "forest"), f,
               {"spacing", "jitter", "density", "patchiness", "patchWavelength", "clearance", "kinds"});
    ForestData d;
    d.spacing = field(v, f, "spacing", 1, 100);
    d.jitter = field(v, f, "jitter", 0, 1);
    d.density = field(v, f, "density", 0, 1);
    d.patchiness = field(v, f, "patchiness", 0, 1);
    d.patchWavelength = field(v, f, "patchWavelength", 1, 10000);
    d.clearance = field(v, f, "clearance", 0, 50);
    const json& kinds = list(v, f, "kinds", kMaxTreeKinds);
    // Required even when the density is 0.
    if (kinds.empty()) throw FieldError(join(f, "kinds"), "a forest needs at least one kind of tree");
    for (size_t i = 0; i < kinds.size(); ++i) d.kinds.push_back(treeKind(kinds[i], at(join(f, "kinds"), i)));
    return d;
}

RockData rocks(const json& root) {
    const std::string f = "rocks";
    const json& v = object(member(root, "", "rocks"), f, {"count", "size", "scale", "clearance"});
    RockData r;
    // The section itself is required, unlike the lake and the exclusions; a map without rocks says
    // 0.
    r.count = static_cast<int>(whole(v, f, "count", 0, 100000));
    const auto s = numbers<3>(member(v, f, "size"), join(f, "size"), 0.05f, 50);
    r.size = {s[0], s[1], s[2]};
    scales(v, f, r.minScale, r.maxScale);
    r.clearance = field(v, f, "clearance", 0, 50);
    return r;
}

BushData bushes(const json& root) {
    const std::string f = "bushes";
    const json& v = object(member(root, "", "bushes"), f, {"count", "scale", "clearance"});
    BushData b;
    b.count = static_cast<int>(whole(v, f, "count", 0, 100000));
    scales(v, f, b.minScale, b.maxScale);
    b.clearance = field(v, f, "clearance", 0, 50);
    return b;
}

std::vector<MapExclusion> exclusions(const json& root, Vector2 half) {
    std::vector<MapExclusion> out;
    if (!root.contains("exclusions")) return out;
    const json& v = list(root, "", "exclusions", kMaxExclusions);
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string f = at("exclusions", i);
        object(v[i], f, {"centre", "radius"});
        // Only the centre has to lie on the map: unlike a clearing, the circle may reach past the
        // edge.
        out.push_back({point(member(v[i], f, "centre"), join(f, "centre"), half),
                       field(v[i], f, "radius", 0.1f, 1000)});
    }
    return out;
}

engine::NavBakeSettings navigation(const json& root) {
    const std::string f = "navigation";
    const json& v =
        object(member(root, "", "navigation"), f,
               {"cellSize", "cellHeight", "agentRadius", "agentHeight", "maxClimb", "maxSlope", "tileSize"});
    engine::NavBakeSettings s;
    s.cellSize = field(v, f, "cellSize", 0.05f, 5);
    s.cellHeight = field(v, f, "cellHeight", 0.01f, 2);
    s.agentRadius = field(v, f, "agentRadius", 0, 5);
    s.agentHeight = field(v, f, "agentHeight", 0.1f, 10);
    s.maxClimb = field(v, f, "maxClimb", 0, 10);
    // Stays below 90, where the tangent used in the climb check has no finite value.
    s.maxSlope = field(v, f, "maxSlope", 0, 89);
    s.tileSize = static_cast<int>(whole(v, f, "tileSize", 8, 256));
    // A smaller climb drops slopes gentler than maxSlope as ledges (see the navigation README).
    const float needed = 2 * s.cellSize * std::tan(s.maxSlope * 3.14159265f / 180);
    // Cells of 0.3 m and a slope of 45 degrees need 2 * 0.3 * 1 = 0.6 m, so a climb of 0.5 is
    // refused. As maxClimb ends at 10, some pairs cannot pass at all: cells of 5 m at 60 degrees
    // would need 17.3 m.
    if (s.maxClimb < needed) {
        char what[96];
        std::snprintf(what, sizeof what, "must be at least 2 * cellSize * tan(maxSlope) = %.2f m", needed);
        throw FieldError(join(f, "maxClimb"), what);
    }
    return s;
}

MapData readMap(const json& root) {
    object(root, "",
           {"name", "size", "resolution", "seed", "hills", "areas", "paths", "lake", "forest", "rocks",
            "bushes", "exclusions", "navigation"});
    MapData m;
    m.name = R::name(root, "", "name", kMaxNameBytes);
    const auto size = numbers<2>(member(root, "", "size"), "size", kMinMapSize, kMaxMapSize);
    m.size = {size[0], size[1]};
    m.resolution = field(root, "", "resolution", 0.25f, 16);
    // Both extents must be a whole number of height steps: 100 m at 2 m gives 50, at 0.3 m it
    // gives 333.33 and is refused. The small tolerance takes up float rounding in the division.
    for (float extent : size) {
        const float steps = extent / m.resolution;
        if (std::abs(steps - std::round(steps)) > 1e-3f)
            throw FieldError("resolution", "must divide the size into whole steps");
    }
    // The upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
    m.seed = static_cast<std::uint32_t>(whole(root, "", "seed", 0, 4294967295LL));
    m.hills = hills(member(root, "", "hills"));
    const Vector2 half = m.size * 0.5f;
    m.areas = areas(root, half);
    m.paths = paths(root, half);
    m.lake = lake(root, half, m.areas);
    m.forest = forest(root);
    m.rocks = rocks(root);
    m.bushes = bushes(root);
    m.exclusions = exclusions(root, half);
    m.navigation = navigation(root);
    return m;
}

}  // namespace

std::filesystem::path MapDataLoader::defaultFile() {
    // An empty variable counts as unset. Whether the file exists is not looked at here; load()
    // reports that.
    if (const char* dir = std::getenv("ANTLER_ASSETS"); dir && *dir)
        return std::filesystem::path(dir) / "map" / "map.json";
    return std::filesystem::path(ANTLER_ASSET_DIR) / "map" / "map.json";
}

MapLoadResult MapDataLoader::load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> bytes = JsonDocument::read(file, kMaxFileBytes, error);
    // "(file)" stands in the field's place when the fault is not in one field, so messages keep
    // their three parts.
    if (!bytes) return {std::nullopt, file.string() + ": (file): " + error};
    return parse(*bytes, file.string());
}

// Touches no disk: fileName serves only to begin the error messages, so text from any source can
// be checked.
MapLoadResult MapDataLoader::parse(std::string_view text, const std::string& fileName) {
    std::string error;
    const std::optional<json> root = JsonDocument::parse(text, kMaxFileBytes, error);
    if (!root) return {std::nullopt, fileName + ": (file): " + error};
    try {
        return {readMap(*root), {}};
    } catch (const FieldError& e) {
        // Stands before the general catch so that the message keeps the name of the field.
        return {std::nullopt, fileName + ": " + e.field + ": " + e.what()};
    } catch (const std::exception& e) {
        // Takes what the readers do not raise themselves, such as an exception of the JSON library
        // or a failed allocation, and reports it as a load error too.
        return {std::nullopt, fileName + ": (file): cannot be read (" + e.what() + ")"};
    }
}
