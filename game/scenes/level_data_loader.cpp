/*
 * Turns the JSON text of one level into a LevelData, or into a single error line that names the
 * file, the level and the field. load reads the bytes and hands them to parse, which checks the
 * level index, parses the JSON and calls readLevel. That walks the document object by object
 * through the small readers above it, each passing down the path of its field. A FieldError thrown
 * at any depth ends the walk and becomes the error text in parse, so a half-filled level never
 * gets out. The code here keeps no mutable state between calls.
 */
#include "game/scenes/level_data_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/data/field_error.h"
#include "game/data/field_reader.h"
#include "game/data/game_layers.h"
#include "game/data/json_document.h"
#include "game/data/level_catalogue.h"

using nlohmann::json;

namespace {

// The words a level file may use for tags, props and models. A new one has to be added here before
// a file can name it, as R::oneOf is given these lists to choose from.
constexpr std::string_view kAnimalTags[] = {"Flesh", "Not Flesh"};
constexpr std::string_view kMarkerTags[] = {"Head", "arrow"};
constexpr std::string_view kPropKinds[] = {"rock", "tree", "bush", "log"};
constexpr int kBodyLayers[] = {GameLayers::kFlesh, 0};
constexpr std::string_view kNpcModels[] = {"ranger", "poacher"};
/// Level data stays well inside the map (metres from its centre).
constexpr float kMapExtent = 1000;

// Bounds far above any level of the game (the largest file is 22 KB, with 17 animals and paths
// of 9 points), low enough that no file can make the scene slow to build or large to hold.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// Counted in bytes, not letters: a name with accented letters in UTF-8 reaches the limit with
// fewer than 64 of them.
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxPathPoints = 64;

struct ListBound {
    std::string_view key;
    std::size_t maxItems;
};
constexpr ListBound kListBounds[] = {
    {"animals", 64}, {"markers", 64}, {"barrels", 64}, {"props", 256}, {"waypointGroups", 32}, {"npcs", 32},
};

// A key with no row in kListBounds gets a limit of 0 items, so a new top-level list that is read
// through each() needs its own row there as well.
std::size_t maxItemsOf(std::string_view key) {
    for (const ListBound& b : kListBounds) {
        if (b.key == key) return b.maxItems;
    }
    return 0;
}

constexpr auto& join = FieldError::join;
constexpr auto& at = FieldError::at;
using R = FieldReader;

const json& member(const json& object, const std::string& parent, const std::string& key) {
    return R::member(object, parent, key);
}

float numberIn(const json& v, const std::string& field, float min, float max) {
    return R::number(v, field, min, max);
}

/// A name of the level's own: not empty, and short enough to show in any message.
std::string name(const json& v, const std::string& field) {
    return R::name(v, field, kMaxNameBytes);
}

bool flag(const json& v, const std::string& field) {
    return R::flag(v, field);
}

const json& list(const json& v, const std::string& field, std::size_t maxItems) {
    return R::list(v, field, maxItems);
}

/// Each object of a level names the keys it may hold: a misspelt optional key ("vitals") is a
/// fault, not the usual value.
const json& fields(const json& v, const std::string& field, std::initializer_list<std::string_view> known,
                   std::string_view what) {
    return R::object(v, field, known, what);
}

// Takes exactly three numbers, in the order x, y, z. The pointer array lets one loop fill the
// three members and name the faulty one by its index, and the height is held to the same 1000
// metres either way as the ground coordinates.
engine::Vector3 point(const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 3) throw FieldError(field, "expected [x, y, z]");
    engine::Vector3 p;
    float* c[] = {&p.x, &p.y, &p.z};
    for (size_t i = 0; i < 3; ++i) *c[i] = numberIn(v[i], at(field, i), -kMapExtent, kMapExtent);
    return p;
}

// list is called for its check alone; the loop then reads v itself. An animal's path needs two
// points to lead anywhere, whereas a waypoint group is accepted with one.
std::vector<engine::Vector3> path(const json& v, const std::string& field) {
    list(v, field, kMaxPathPoints);
    if (v.size() < 2) throw FieldError(field, "a path needs at least 2 points");
    std::vector<engine::Vector3> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(point(v[i], at(field, i)));
    return out;
}

float multiplier(const json& parts, const std::string& parent, const std::string& key) {
    return numberIn(member(parts, parent, key), join(parent, key), 0, 100);
}

/// The optional members of an animal: absent means the usual value.
const json* optional(const json& object, const std::string& key) {
    return R::optional(object, key);
}

// The type is tested before the value, so 13.0 or "13" is refused and not converted. The number is
// compared as a long long because a cut down to int could turn a wrong value into a right one:
// 4294967296 would become 0. The message below spells out the layers, so it has to change along
// with kBodyLayers.
int bodyLayer(const json& v, const std::string& field) {
    for (int layer : kBodyLayers) {
        if (v.is_number_integer() && v.get<long long>() == layer) return layer;
    }
    throw FieldError(field, "must be 13 (bullets wound) or 0 (bullets pass)");
}

AnimalData animal(const json& v, const std::string& f) {
    fields(v, f, {"name", "tag", "position", "heading", "hitPoints", "bodyParts", "paths", "flags", "bodyLayer", "arrow"},
           "an animal");
    AnimalData a;
    a.name = name(member(v, f, "name"), join(f, "name"));
    a.tag = R::oneOf(member(v, f, "tag"), join(f, "tag"), kAnimalTags);
    a.position = point(member(v, f, "position"), join(f, "position"));
    a.heading = numberIn(member(v, f, "heading"), join(f, "heading"), -360, 360);
    a.hitPoints = numberIn(member(v, f, "hitPoints"), join(f, "hitPoints"), 1, 100000);
    const std::string parts = join(f, "bodyParts");
    const json& bp = fields(member(v, f, "bodyParts"), parts, {"head", "body", "legs", "vitals", "neck"}, "the body parts");
    a.headMultiplier = multiplier(bp, parts, "head");
    a.bodyMultiplier = multiplier(bp, parts, "body");
    a.legMultiplier = multiplier(bp, parts, "legs");
    // The body's multiplier must be read before this point, as vitals and neck fall back on it.
    // With body 0, head 1 and neither of the two given, both become 0 and the animal can be
    // wounded through the head alone, not 1 as the struct's defaults would give.
    a.vitalsMultiplier = optional(bp, "vitals") ? multiplier(bp, parts, "vitals") : a.bodyMultiplier;
    a.neckMultiplier = optional(bp, "neck") ? multiplier(bp, parts, "neck") : a.bodyMultiplier;
    const std::string paths = join(f, "paths");
    const json& p = fields(member(v, f, "paths"), paths, {"walk", "startle", "hit"}, "an animal's paths");
    a.walkPath = path(member(p, paths, "walk"), join(paths, "walk"));
    a.startlePath = path(member(p, paths, "startle"), join(paths, "startle"));
    a.hitPath = path(member(p, paths, "hit"), join(paths, "hit"));
    const std::string flags = join(f, "flags");
    const json& fl = fields(member(v, f, "flags"), flags, {"idle", "walk", "run"}, "an animal's flags");
    a.idle = flag(member(fl, flags, "idle"), join(flags, "idle"));
    a.walk = flag(member(fl, flags, "walk"), join(flags, "walk"));
    a.run = flag(member(fl, flags, "run"), join(flags, "run"));
    if (const json* layer = optional(v, "bodyLayer")) a.bodyLayer = bodyLayer(*layer, join(f, "bodyLayer"));
    if (const json* arrow = optional(v, "arrow")) a.pointer = flag(*arrow, join(f, "arrow"));
    return a;
}

MarkerData marker(const json& v, const std::string& f) {
    fields(v, f, {"tag", "position"}, "a marker");
    MarkerData m;
    m.tag = R::oneOf(member(v, f, "tag"), join(f, "tag"), kMarkerTags);
    m.position = point(member(v, f, "position"), join(f, "position"));
    return m;
}

PropData prop(const json& v, const std::string& f) {
    fields(v, f, {"kind", "position", "heading", "scale"}, "a prop");
    PropData p;
    p.kind = R::oneOf(member(v, f, "kind"), join(f, "kind"), kPropKinds);
    p.position = point(member(v, f, "position"), join(f, "position"));
    p.heading = numberIn(member(v, f, "heading"), join(f, "heading"), -360, 360);
    p.scale = numberIn(member(v, f, "scale"), join(f, "scale"), 0.05f, 20);
    return p;
}

int wholeIn(const json& v, const std::string& field, int min, int max) {
    return static_cast<int>(R::whole(v, field, min, max));
}

WaypointGroupData waypointGroup(const json& v, const std::string& f) {
    fields(v, f, {"name", "points"}, "a waypoint group");
    WaypointGroupData g;
    g.name = name(member(v, f, "name"), join(f, "name"));
    const std::string points = join(f, "points");
    const json& p = list(member(v, f, "points"), points, kMaxPathPoints);
    if (p.empty()) throw FieldError(points, "a group needs at least 1 point");
    for (size_t i = 0; i < p.size(); ++i) g.points.push_back(point(p[i], at(points, i)));
    return g;
}

// The six members are read as required ones, so the defaults in NpcAttackData do not stand in for
// a key left out of a file. The lower bound on fireRate keeps it above zero.
NpcAttackData npcAttack(const json& v, const std::string& f) {
    fields(v, f, {"damage", "fireRate", "inaccuracy", "shootRange", "attackRange", "listenRange"}, "an attack");
    NpcAttackData a;
    a.damage = numberIn(member(v, f, "damage"), join(f, "damage"), 0, 1000);
    a.fireRate = numberIn(member(v, f, "fireRate"), join(f, "fireRate"), 0.05f, 60);
    a.inaccuracy = numberIn(member(v, f, "inaccuracy"), join(f, "inaccuracy"), 0, 45);
    a.shootRange = numberIn(member(v, f, "shootRange"), join(f, "shootRange"), 0.5f, 500);
    a.attackRange = numberIn(member(v, f, "attackRange"), join(f, "attackRange"), 0.5f, 2048);
    a.listenRange = numberIn(member(v, f, "listenRange"), join(f, "listenRange"), 0, 2048);
    return a;
}

NpcData npc(const json& v, const std::string& f) {
    fields(v, f,
           {"name", "model", "position", "heading", "faction", "hitPoints", "followOnUse", "standWatch",
            "waypointGroup", "firstWaypoint", "attack"},
           "an NPC");
    NpcData n;
    n.name = name(member(v, f, "name"), join(f, "name"));
    n.model = R::oneOf(member(v, f, "model"), join(f, "model"), kNpcModels);
    n.position = point(member(v, f, "position"), join(f, "position"));
    n.heading = numberIn(member(v, f, "heading"), join(f, "heading"), -360, 360);
    n.faction = wholeIn(member(v, f, "faction"), join(f, "faction"), 1, 3);
    n.hitPoints = numberIn(member(v, f, "hitPoints"), join(f, "hitPoints"), 1, 100000);
    n.followOnUse = flag(member(v, f, "followOnUse"), join(f, "followOnUse"));
    n.standWatch = flag(member(v, f, "standWatch"), join(f, "standWatch"));
    // The key has to be there but may be null, which leaves the name empty. Since a given name may
    // not be empty, an empty waypointGroup in the result means that the NPC has no patrol, and
    // checkPatrols skips it.
    const json& group = member(v, f, "waypointGroup");
    if (!group.is_null()) n.waypointGroup = name(group, join(f, "waypointGroup"));
    // Required even without a group. The 1000 is just a coarse ceiling; the real one, the length
    // of the named group, is applied in checkPatrols once the groups are known.
    n.firstWaypoint = wholeIn(member(v, f, "firstWaypoint"), join(f, "firstWaypoint"), 1, 1000);
    n.attack = npcAttack(member(v, f, "attack"), join(f, "attack"));
    return n;
}

/// Each NPC's group must be one of the level's, and its first waypoint one of the group's.
void checkPatrols(const LevelData& d) {
    for (size_t i = 0; i < d.npcs.size(); ++i) {
        const NpcData& n = d.npcs[i];
        const std::string f = at("npcs", i);
        if (n.waypointGroup.empty()) continue;
        // The search takes the first group of that name, so if two groups share a name the later
        // one is not reached from here.
        const auto g = std::find_if(d.waypointGroups.begin(), d.waypointGroups.end(),
                                    [&](const WaypointGroupData& w) { return w.name == n.waypointGroup; });
        if (g == d.waypointGroups.end()) {
            throw FieldError(join(f, "waypointGroup"),
                             "no waypoint group \"" + n.waypointGroup + "\" in this level");
        }
        // The cast cannot wrap, because npc has already refused values below 1. The count starts
        // at 1, so the length itself is allowed: with 3 points, 3 passes and 4 is reported as
        // outside 1..3.
        if (static_cast<size_t>(n.firstWaypoint) > g->points.size()) {
            throw FieldError(join(f, "firstWaypoint"), "must lie in 1.." + std::to_string(g->points.size()));
        }
    }
}

// Reads a required top-level list. The key serves three times: to find the list, to look up its
// limit and to build the path of each item, which read receives along with the item's JSON.
template <class T, class F>
std::vector<T> each(const json& root, const std::string& key, F read) {
    const json& v = list(member(root, "", key), key, maxItemsOf(key));
    std::vector<T> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(read(v[i], at(key, i)));
    return out;
}

// A missing key gives an empty list, but one that is present goes through each() and gets the same
// checks as a required list.
template <class T, class F>
std::vector<T> optionalEach(const json& root, const std::string& key, F read) {
    if (!root.is_object() || !root.contains(key)) return {};
    return each<T>(root, key, read);
}

LevelData readLevel(const json& root, int expected) {
    fields(root, "", {"level", "start", "animals", "markers", "barrels", "props", "waypointGroups", "npcs"}, "a level");
    LevelData d;
    const json& n = member(root, "", "level");
    // The file has to state its own level, so a file copied or renamed to another number is caught
    // here. The type test comes first: 7.0 is not taken for 7.
    if (!n.is_number_integer() || n.get<long long>() != expected) {
        throw FieldError("level", "expected " + std::to_string(expected) + ", the level of this file");
    }
    d.level = expected;
    const json& start = fields(member(root, "", "start"), "start", {"position"}, "the start");
    d.startPosition = point(member(start, "start", "position"), "start.position");
    d.animals = each<AnimalData>(root, "animals", animal);
    if (d.animals.empty()) throw FieldError("animals", "a level needs at least one animal");
    d.markers = each<MarkerData>(root, "markers", marker);
    d.barrels = each<engine::Vector3>(root, "barrels", [](const json& v, const std::string& f) {
        return point(member(fields(v, f, {"position"}, "a barrel"), f, "position"), join(f, "position"));
    });
    d.props = each<PropData>(root, "props", prop);
    d.waypointGroups = optionalEach<WaypointGroupData>(root, "waypointGroups", waypointGroup);
    d.npcs = optionalEach<NpcData>(root, "npcs", npc);
    // Has to come after both lists are read. NPCs refer to groups by name, and neither reader sees
    // the other's list.
    checkPatrols(d);
    return d;
}

}  // namespace

// Pads the number to two digits, so 7 gives level_07.json and 16 gives level_16.json. The buffer
// holds any int: 6 characters before the number, at most 11 for it, 5 after and the closing zero
// make 23 of the 32.
std::filesystem::path LevelDataLoader::fileFor(const std::filesystem::path& folder, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    return folder / name;
}

// The environment variable wins over the folder set at compile time. One that is set but empty
// counts as not set, or the levels would be looked for relative to the working directory.
std::filesystem::path LevelDataLoader::assetFolder() {
    if (const char* dir = std::getenv("ANTLER_ASSETS"); dir && *dir)
        return std::filesystem::path(dir) / "levels";
    return std::filesystem::path(ANTLER_ASSET_DIR) / "levels";
}

// A file that cannot be read has no field to blame, so "(file)" stands in the field's place and
// the message keeps the shape of those from parse.
LevelLoadResult LevelDataLoader::load(const std::filesystem::path& file, int level) {
    std::string error;
    const std::optional<std::string> bytes = JsonDocument::read(file, kMaxFileBytes, error);
    if (!bytes) return {std::nullopt, file.string() + ": level " + std::to_string(level) + ": (file): " + error};
    return parse(*bytes, file.string(), level);
}

LevelLoadResult LevelDataLoader::parse(std::string_view text, const std::string& fileName, int level) {
    const std::string where = fileName + ": level " + std::to_string(level) + ": ";
    if (!isLevelIndex(level)) return {std::nullopt, where + "(file): no such level index"};
    std::string error;
    const std::optional<json> root = JsonDocument::parse(text, kMaxFileBytes, error);
    if (!root) return {std::nullopt, where + "(file): " + error};
    // The FieldError handler comes first because it alone can name the field. The general one
    // turns other standard exceptions, such as those of the JSON library, into an error result, so
    // callers need not catch them.
    try {
        return {readLevel(*root, level), {}};
    } catch (const FieldError& e) {
        return {std::nullopt, where + e.field + ": " + e.what()};
    } catch (const std::exception& e) {
        return {std::nullopt, where + "(file): cannot be read (" + e.what() + ")"};
    }
}
