/*
 * Feeds level documents to LevelDataLoader and checks both what it reads and how it words a
 * refusal. The parsing tests start from one sound level built in memory, change it if needed, turn
 * it back into text and pass it to parse, so the loader sees what it would get from a file. Two
 * tests go through load instead, one with a path that does not exist and one with the real asset
 * of level 0. A result is judged by its two halves: a filled level on success, an empty level and
 * an exact error text on failure.
 */
#include "game/scenes/level_data_loader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/level_catalogue.h"

using nlohmann::json;

namespace {

// The sound document the other tests spoil or extend; each call parses it afresh, so changes never
// leak between cases. It leaves out bodyLayer and arrow on purpose of its use below, where their
// usual values are checked. Its level number has to match the default that parseLevel passes, or
// every case would fail on that field.
json validLevel() {
    return json::parse(R"({
      "level": 3,
      "start": { "position": [0, 1, -40] },
      "animals": [{
        "name": "STAG 1", "tag": "Flesh", "position": [1, 0, 2], "heading": 90, "hitPoints": 100,
        "bodyParts": { "head": 4, "body": 1, "legs": 0.5 },
        "paths": { "walk": [[0,0,0],[1,0,1]], "startle": [[0,0,0],[2,0,2]], "hit": [[0,0,0],[3,0,3]] },
        "flags": { "idle": false, "walk": true, "run": false }
      }],
      "markers": [{ "tag": "Head", "position": [1, 3, 2] }],
      "barrels": [{ "position": [5, 0, 5] }],
      "props": [{ "kind": "rock", "position": [2, 0, 2], "heading": 0, "scale": 1 }]
    })");
}

// Text and name are separate arguments, so no file is opened here: "level_03.json" only supplies
// the start of the error messages.
LevelLoadResult parseLevel(const json& j, int level = 3) {
    return LevelDataLoader::parse(j.dump(), "level_03.json", level);
}

}  // namespace

TEST(LevelDataLoader, ReadsEveryFieldOfAValidLevel) {
    LevelLoadResult r = parseLevel(validLevel());
    ASSERT_TRUE(r.level) << r.error;
    const LevelData& d = *r.level;
    EXPECT_EQ(d.startPosition, engine::Vector3(0, 1, -40));
    ASSERT_EQ(d.animals.size(), 1u);
    EXPECT_EQ(d.animals[0].name, "STAG 1");
    EXPECT_EQ(d.animals[0].headMultiplier, 4);
    // The three paths share their first point and differ in their last, so the last point shows
    // that the hit path was not filled from the walk or startle one.
    EXPECT_EQ(d.animals[0].hitPath.back(), engine::Vector3(3, 0, 3));
    EXPECT_TRUE(d.animals[0].walk);
    EXPECT_EQ(d.markers[0].tag, "Head");
    EXPECT_EQ(d.barrels.at(0), engine::Vector3(5, 0, 5));
    EXPECT_EQ(d.props.at(0).kind, "rock");
}

// Each fault is reported as file, level, field and what is wrong, and nothing is returned.
TEST(LevelDataLoader, NamesTheFileTheLevelAndTheFieldOfEachFault) {
    struct Case {
        const char* pointer;  // where the fault goes
        json value;           // what is put there (null removes the field)
        const char* error;
    };
    // Each row puts exactly one fault into a sound level, and the position in the pointer
    // reappears in the message: "/animals/0/position/2" is reported as animals[0].position[2],
    // both counted from zero.
    const Case cases[] = {
        {"/level", 4, "level_03.json: level 3: level: expected 3, the level of this file"},
        {"/start", nullptr, "level_03.json: level 3: start: missing"},
        {"/start/position", json::array({0, 1}),
         "level_03.json: level 3: start.position: expected [x, y, z]"},
        {"/animals/0/tag", "Deer",
         "level_03.json: level 3: animals[0].tag: must be one of \"Flesh\", \"Not Flesh\""},
        {"/animals/0/hitPoints", 0, "level_03.json: level 3: animals[0].hitPoints: must lie in 1..100000"},
        {"/animals/0/position/2", "far", "level_03.json: level 3: animals[0].position[2]: expected a number"},
        {"/animals/0/bodyParts/legs", nullptr, "level_03.json: level 3: animals[0].bodyParts.legs: missing"},
        {"/animals/0/paths/hit", json::array({json::array({0, 0, 0})}),
         "level_03.json: level 3: animals[0].paths.hit: a path needs at least 2 points"},
        {"/animals/0/flags/run", 1, "level_03.json: level 3: animals[0].flags.run: expected true or false"},
        {"/animals", json::array(), "level_03.json: level 3: animals: a level needs at least one animal"},
        {"/markers/0/tag", "head",
         "level_03.json: level 3: markers[0].tag: must be one of \"Head\", \"arrow\""},
        {"/barrels/0", json::array({1, 2, 3}), "level_03.json: level 3: barrels[0]: expected an object"},
        {"/props/0/scale", -1, "level_03.json: level 3: props[0].scale: must lie in 0.05..20"},
        {"/props", json::object(), "level_03.json: level 3: props: expected a list"},
        {"/animals/0/bodyParts/body", -0.5,
         "level_03.json: level 3: animals[0].bodyParts.body: must lie in 0..100"},
        {"/animals/0/bodyLayer", 15,
         "level_03.json: level 3: animals[0].bodyLayer: must be 13 (bullets wound) or 0 (bullets pass)"},
        {"/animals/0/arrow", "yes", "level_03.json: level 3: animals[0].arrow: expected true or false"},
        // A misspelt optional key is refused, not read as the usual value.
        {"/animals/0/bodyParts/vital", 2,
         "level_03.json: level 3: animals[0].bodyParts.vital: not a field of the body parts"},
        {"/animals/0/arow", true, "level_03.json: level 3: animals[0].arow: not a field of an animal"},
        {"/npc", json::array(), "level_03.json: level 3: npc: not a field of a level"},
        {"/animals/0/name", "", "level_03.json: level 3: animals[0].name: must not be empty"},
        {"/animals/0/heading", 1e39, "level_03.json: level 3: animals[0].heading: expected a finite number"},
    };
    for (const Case& c : cases) {
        json j = validLevel();
        json::json_pointer p(c.pointer);
        if (c.value.is_null()) {
            // Removal goes through the parent: for "/animals/0/bodyParts/legs" the key "legs" is
            // erased from bodyParts. This form works only for a key of an object, not for a list
            // element.
            j.at(p.parent_pointer()).erase(p.back());
        } else {
            // Indexing by pointer adds a key that is not there yet, which the rows for "npc",
            // "arow" and "vital" need; at() would throw for them.
            j[p] = c.value;
        }
        LevelLoadResult r = parseLevel(j);
        EXPECT_FALSE(r.level) << c.pointer;
        // The whole message is compared, so a changed word, field path or range limit fails the
        // row.
        EXPECT_EQ(r.error, c.error) << c.pointer;
    }
}

// A headshot-only deer has no body damage; the layer and the pointer are optional and read when given.
TEST(LevelDataLoader, ReadsHeadshotOnlyDeerTheirLayerAndTheirPointer) {
    json j = validLevel();
    // The sound level names neither field, so these two lines check the values used when they are
    // absent: layer 13 and no pointer. The values set below differ from both, which proves they
    // are really read.
    EXPECT_EQ(parseLevel(j).level->animals[0].bodyLayer, 13);
    EXPECT_FALSE(parseLevel(j).level->animals[0].pointer);
    j["animals"][0]["bodyParts"]["body"] = 0;
    j["animals"][0]["bodyParts"]["legs"] = 0;
    j["animals"][0]["bodyLayer"] = 0;
    j["animals"][0]["arrow"] = true;
    LevelLoadResult r = parseLevel(j);
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->animals[0].bodyMultiplier, 0);
    EXPECT_EQ(r.level->animals[0].legMultiplier, 0);
    EXPECT_EQ(r.level->animals[0].bodyLayer, 0);
    EXPECT_TRUE(r.level->animals[0].pointer);
}

TEST(LevelDataLoader, RefusesBrokenTextAndMissingFiles) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // error begins with this text. Whatever detail follows it is left open.
    EXPECT_EQ(LevelDataLoader::parse("{\"level\": 3,", "level_03.json", 3)
                  .error.rfind("level_03.json: level 3: (file): not valid JSON", 0),
              0u);
    const auto missing = LevelDataLoader::fileFor("/nonexistent", 12);
    EXPECT_EQ(LevelDataLoader::load(missing, 12).error,
              "/nonexistent/level_12.json: level 12: (file): cannot be read");
}

// The authored level 0 must be playable as its mission text promises.
TEST(LevelDataLoader, TheFirstLevelFileHoldsTheAnnouncedHunt) {
    LevelLoadResult r = LevelDataLoader::load(LevelDataLoader::fileFor(LevelDataLoader::assetFolder(), 0), 0);
    ASSERT_TRUE(r.level) << r.error;
    int huntable = 0;
    // The comparison adds 1 for a huntable animal and 0 for a spared one.
    for (const AnimalData& a : r.level->animals) huntable += a.tag == "Flesh";
    EXPECT_GE(huntable, kLevelCatalogue[0].announcedTarget);
}
