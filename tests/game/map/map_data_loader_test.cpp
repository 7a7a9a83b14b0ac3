/*
 * Checks that the map loader accepts the game's map and answers a damaged one with an exact
 * message. The tests parse the real file into JSON, alter that copy in memory and pass its text to
 * MapDataLoader::parse. A result carries either a map or an error made of the file name, the field
 * path and the reason.
 */
#include "game/map/map_data_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Parses the file anew on each call, so a test may change the result freely. An unreadable file
// gives empty text, on which json::parse throws.
json realMap() {
    std::ifstream in(MapDataLoader::defaultFile());
    return json::parse(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

// One way to damage a valid map, with the message it must cause.
struct Fault {
    const char* name;
    std::function<void(json&)> change;
    /// The error after "map.json: ".
    const char* error;
};

// The changes rely on the real map's contents, so editing that file can alter which message comes
// first. The lake centre at (-130, 40), for example, must fall on area 4. Indexes in the messages
// count from 0: after swapping areas 3 and 4, place 3 holds level 4 and the error names
// areas[3].level. Removing entry 16 leaves sixteen areas where 17 are required.
const Fault kFaults[] = {
    {"missing seed", [](json& m) { m.erase("seed"); }, "seed: missing"},
    {"seed not whole", [](json& m) { m["seed"] = 1.5; }, "seed: expected a whole number in 0..4294967295"},
    {"misspelt top-level key", [](json& m) { m["hils"] = m["hills"]; }, "hils: not a field of the map"},
    {"misspelt optional height", [](json& m) { m["areas"][2]["heigth"] = 3; }, "areas[2].heigth: not a field of the map"},
    {"size too small", [](json& m) { m["size"] = {10, 512}; }, "size[0]: must lie in 32..4096"},
    {"resolution leaves a part step", [](json& m) { m["resolution"] = 3; }, "resolution: must divide the size into whole steps"},
    {"octaves out of range", [](json& m) { m["hills"]["octaves"] = 12; }, "hills.octaves: expected a whole number in 1..8"},
    {"too few areas", [](json& m) { m["areas"].erase(16); }, "areas: expected one per level: 17"},
    {"areas out of order", [](json& m) { std::swap(m["areas"][3], m["areas"][4]); },
     "areas[3].level: areas are listed in level order: expected 3"},
    {"radius as text", [](json& m) { m["areas"][5]["radius"] = "wide"; }, "areas[5].radius: expected a number"},
    {"area off the map", [](json& m) { m["areas"][8]["centre"] = {300, 0}; }, "areas[8].centre: lies outside the map"},
    {"area over the edge", [](json& m) { m["areas"][8]["radius"] = 60; }, "areas[8].radius: reaches past the map's edge"},
    {"areas overlap", [](json& m) { m["areas"][1]["centre"] = {60, 10}; }, "areas[1]: overlaps areas[0]"},
    {"path of one point", [](json& m) { m["paths"][0]["points"] = {{0, 0}}; }, "paths[0].points: a path needs at least 2 points"},
    {"path point as a triple", [](json& m) { m["paths"][1]["points"][2] = {1, 2, 3}; },
     "paths[1].points[2]: expected a list of 2 numbers"},
    {"lake over an area", [](json& m) { m["lake"]["centre"] = {-130, 40}; }, "lake: covers areas[4]"},
    {"lake too shallow", [](json& m) { m["lake"]["depth"] = 0; }, "lake.depth: must lie in 0.1..50"},
    {"no tree kinds", [](json& m) { m["forest"]["kinds"] = json::array(); },
     "forest.kinds: a forest needs at least one kind of tree"},
    {"tree without model", [](json& m) { m["forest"]["kinds"][1]["model"] = ""; },
     "forest.kinds[1].model: must be one of \"conifer\", \"broadleaf\""},
    {"scales reversed", [](json& m) { m["rocks"]["scale"] = {2, 1}; }, "rocks.scale: the smaller scale comes first"},
    {"bush count negative", [](json& m) { m["bushes"]["count"] = -1; }, "bushes.count: expected a whole number in 0..100000"},
    {"exclusion radius zero", [](json& m) { m["exclusions"][0]["radius"] = 0; }, "exclusions[0].radius: must lie in 0.1..1000"},
    {"climb too low for the slope", [](json& m) { m["navigation"]["maxClimb"] = 0.3; },
     "navigation.maxClimb: must be at least 2 * cellSize * tan(maxSlope) = 0.60 m"},
    {"navigation missing", [](json& m) { m.erase("navigation"); }, "navigation: missing"},
};

}  // namespace

TEST(MapDataLoader, ReadsTheGamesMap) {
    MapLoadResult r = MapDataLoader::load(MapDataLoader::defaultFile());
    ASSERT_TRUE(r.map) << r.error;
    EXPECT_EQ(r.map->areas.size(), 17u);
    EXPECT_TRUE(r.map->lake.present);
    EXPECT_FALSE(r.map->forest.kinds.empty());
    EXPECT_TRUE(r.map->areas[0].hasHeight) << "level 0's file places its deer at height 0";
}

TEST(MapDataLoader, OptionalPartsMayBeLeftOut) {
    json m = realMap();
    m.erase("lake");
    m.erase("exclusions");
    // The area itself stays, since one is required per level; hasHeight tells a height left out
    // from a height of 0.
    m["areas"][0].erase("height");
    MapLoadResult r = MapDataLoader::parse(m.dump(), "map.json");
    ASSERT_TRUE(r.map) << r.error;
    EXPECT_FALSE(r.map->lake.present);
    EXPECT_TRUE(r.map->exclusions.empty());
    EXPECT_FALSE(r.map->areas[0].hasHeight);
}

TEST(MapDataLoader, EachFaultNamesTheFileAndField) {
    for (const Fault& f : kFaults) {
        // A fresh copy per fault keeps earlier damage out of the next message.
        json m = realMap();
        f.change(m);
        MapLoadResult r = MapDataLoader::parse(m.dump(), "map.json");
        EXPECT_FALSE(r.map) << f.name;
        // The whole text is compared, so rewording a message in the loader means changing the
        // table too.
        EXPECT_EQ(r.error, std::string("map.json: ") + f.error) << f.name;
    }
}

TEST(MapDataLoader, UnreadableFilesSayWhy) {
    // The text is 14 bytes long, so byte 15 is where the input ends too early. Faults of the file
    // as a whole have no field path and show (file) in its place.
    EXPECT_EQ(MapDataLoader::parse("{ \"size\": [1, ", "broken.json").error,
              "broken.json: (file): not valid JSON at byte 15");
    // An empty list is valid JSON, so this error comes from the check on the top-level type and
    // not from the parser.
    EXPECT_EQ(MapDataLoader::parse("[]", "list.json").error, "list.json: (file): expected an object");
    EXPECT_EQ(MapDataLoader::load("/nonexistent/map.json").error, "/nonexistent/map.json: (file): cannot be read");
}
