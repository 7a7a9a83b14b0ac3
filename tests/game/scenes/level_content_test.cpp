// The seventeen level files against their mission texts and against the map they are played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_world.h"
#include "game/data/level_catalogue.h"
#include "game/map/real_map.h"
#include "game/scenes/level_data_loader.h"

using engine::Vector3;

namespace {

/// What a mission text promises, by level index.
enum Kind { Only, Headshots, Pointed, Chase };

struct Mission {
    int level;
    int target;
    Kind kind;
    /// How many of "STAG 1" onwards the level's firing rule startles (0: no rule by name).
    int stags;
};

// clang-format off
constexpr std::array<Mission, kLevelCount> kMissions{{
    {0, 1, Only, 0},       {1, 2, Only, 0},       {2, 5, Only, 0},       {3, 10, Only, 5},
    {4, 12, Only, 0},      {5, 15, Only, 0},      {6, 5, Only, 0},       {7, 5, Only, 0},
    {8, 5, Headshots, 5},  {9, 8, Headshots, 7},  {10, 1, Pointed, 0},   {11, 3, Pointed, 0},
    {12, 5, Pointed, 0},   {13, 5, Chase, 0},     {14, 5, Chase, 0},     {15, 7, Chase, 0},
    {16, 1, Only, 0},
}};
// clang-format on

/// In level index 4 any bullet on layer 13 loses the level.
constexpr int kForbiddenLayerLevel = 4;
constexpr int kAnimalLayer = 13;
/// Level index 5 is lost by coming within 25 m of a deer.
constexpr int kKeepYourDistanceLevel = 5;
constexpr float kStartleDistance = 25;
/// Where the counted deer must be found: metres walked on the navmesh from the start. The first
/// levels keep them near; from level 5 on they spread into the woods round the clearing and the
/// glades beside it, the last ones up to a long stalk across the map.
struct WalkBand {
    int fromLevel;
    float nearest;
    float furthest;
};
constexpr std::array<WalkBand, 3> kWalkBands{{{0, 30, 100}, {5, 30, 125}, {10, 30, 260}}};

WalkBand walkBandOf(int level) {
    WalkBand band = kWalkBands.front();
    for (const WalkBand& b : kWalkBands) {
        if (level >= b.fromLevel) band = b;
    }
    return band;
}
/// Metres a spared animal keeps from every line of fire between the start and a target.
constexpr float kClearOfTheLine = 4;
constexpr float kEyeHeight = 1.1f;

LevelData level(int index) {
    LevelLoadResult r =
        LevelDataLoader::load(LevelDataLoader::fileFor(LevelDataLoader::assetFolder(), index), index);
    EXPECT_TRUE(r.level) << r.error;
    return r.level ? *r.level : LevelData{};
}

std::vector<const AnimalData*> tagged(const LevelData& d, const std::string& tag) {
    std::vector<const AnimalData*> out;
    for (const AnimalData& a : d.animals) {
        if (a.tag == tag) out.push_back(&a);
    }
    return out;
}

float flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// Plan distance from p to the segment a..b.
float offLine(Vector3 p, Vector3 a, Vector3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
    return std::hypot(p.x - a.x - t * dx, p.z - a.z - t * dz);
}

float length(const std::vector<Vector3>& path) {
    float sum = 0;
    for (size_t i = 1; i < path.size(); ++i) sum += Vector3::distance(path[i - 1], path[i]);
    return sum;
}

}  // namespace

TEST(LevelContent, EveryLevelFileLoadsAndPassesItsChecks) {
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelLoadResult r =
            LevelDataLoader::load(LevelDataLoader::fileFor(LevelDataLoader::assetFolder(), i), i);
        EXPECT_TRUE(r.level) << r.error;
    }
}

// Counted deer = the announced target; "only" and pointed levels have animals to spare; pointed
// targets carry the arrow and nothing else does; headshot levels take no body damage; chase
// levels run from the start; the stags the firing rules name are there.
TEST(LevelContent, EachLevelHoldsWhatItsMissionTextPromises) {
    for (const Mission& m : kMissions) {
        SCOPED_TRACE("level " + std::to_string(m.level) + ": " +
                     std::string(kLevelCatalogue[static_cast<size_t>(m.level)].missionText));
        ASSERT_EQ(kLevelCatalogue[static_cast<size_t>(m.level)].announcedTarget, m.target);
        const LevelData d = level(m.level);
        const auto counted = tagged(d, "Flesh");
        const auto spared = tagged(d, "Not Flesh");
        EXPECT_EQ(static_cast<int>(counted.size()), m.target);
        EXPECT_EQ(counted.size() + spared.size(), d.animals.size()) << "every animal is Flesh or Not Flesh";
        if (m.kind == Only || m.kind == Pointed) {
            EXPECT_FALSE(spared.empty()) << "nothing to spare";
        }
        for (const AnimalData* a : counted) {
            EXPECT_EQ(a->pointer, m.kind == Pointed) << a->name;
            EXPECT_EQ(a->run, m.kind == Chase) << a->name;
            if (m.kind == Headshots) {
                EXPECT_EQ(a->bodyMultiplier, 0) << a->name;
                EXPECT_EQ(a->legMultiplier, 0) << a->name;
            } else {
                EXPECT_GT(a->bodyMultiplier, 0) << a->name;
            }
        }
        for (const AnimalData* a : spared) EXPECT_FALSE(a->pointer) << a->name << " is spared";
        for (int s = 1; s <= m.stags; ++s) {
            const std::string name = "STAG " + std::to_string(s);
            EXPECT_TRUE(std::any_of(counted.begin(), counted.end(), [&](const AnimalData* a) {
                return a->name == name;
            })) << name;
        }
    }
}

// Only what must not be shot stands on layer 13 in level 4: the spared animals. The counted deer
// are off it, so a bullet that finds one does not end the level; headshots and barrels take them.
TEST(LevelContent, InLevelFourOnlyTheSparedStandOnTheForbiddenLayer) {
    const LevelData d = level(kForbiddenLayerLevel);
    for (const AnimalData& a : d.animals)
        EXPECT_EQ(a.bodyLayer == kAnimalLayer, a.tag == "Not Flesh") << a.name;
    EXPECT_FALSE(d.barrels.empty());
    for (int i = 0; i < kLevelCount; ++i) {
        if (i == kForbiddenLayerLevel) continue;
        for (const AnimalData& a : level(i).animals)
            EXPECT_EQ(a.bodyLayer, kAnimalLayer) << "level " << i << " " << a.name;
    }
}

// Level 5 is lost within 25 m of a deer: no animal stands, walks or flees a wound within that of
// the start, so a hunter who waits there never loses it; its herds are stalked from further out.
TEST(LevelContent, LevelFivesAnimalsKeepBeyondTheirStartleDistanceFromTheStart) {
    const LevelData d = level(kKeepYourDistanceLevel);
    for (const AnimalData& a : d.animals) {
        EXPECT_GT(flat(a.position, d.startPosition), kStartleDistance + 2) << a.name;
        for (const auto* path : {&a.walkPath, &a.hitPath}) {
            for (const Vector3& p : *path) EXPECT_GT(flat(p, d.startPosition), kStartleDistance + 2) << a.name;
        }
    }
}

// A spared animal never stands in the line of fire from the start to a target.
TEST(LevelContent, SparedAnimalsStandClearOfTheLinesToTheTargets) {
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelData d = level(i);
        for (const AnimalData* s : tagged(d, "Not Flesh")) {
            for (const AnimalData* t : tagged(d, "Flesh")) {
                EXPECT_GE(offLine(s->position, d.startPosition, t->position), kClearOfTheLine)
                    << "level " << i << ": " << s->name << " before " << t->name;
            }
        }
    }
}

// The baked map: every animal and every point of its paths is on the navmesh, and every counted
// deer is a walk from the start within its level's band.
class LevelContentOnTheMap : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(maptest::bakedNavMesh());
        world.setNavMesh(maptest::bakedNavMesh());
    }

    ::testing::AssertionResult onMesh(Vector3 p) const {
        auto hit = world.samplePosition(p, 0.5f);
        if (!hit) return ::testing::AssertionFailure() << "off the navmesh";
        if (std::abs(hit->position.y - p.y) > 0.3f)
            return ::testing::AssertionFailure()
                   << "at height " << p.y << ", the ground at " << hit->position.y;
        return ::testing::AssertionSuccess();
    }

    engine::NavWorld world;
};

TEST_F(LevelContentOnTheMap, EveryAnimalAndPathStandsOnWalkableGround) {
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelData d = level(i);
        EXPECT_TRUE(onMesh(d.startPosition - Vector3{0, kEyeHeight, 0})) << "level " << i << " start";
        for (const AnimalData& a : d.animals) {
            EXPECT_TRUE(onMesh(a.position)) << "level " << i << " " << a.name;
            for (const auto* path : {&a.walkPath, &a.startlePath, &a.hitPath}) {
                for (const Vector3& p : *path)
                    EXPECT_TRUE(onMesh(p)) << "level " << i << " " << a.name << " path point";
            }
        }
        for (const Vector3& b : d.barrels) EXPECT_TRUE(onMesh(b)) << "level " << i << " barrel";
    }
}

TEST_F(LevelContentOnTheMap, EveryCountedDeerIsAShortWalkFromTheStart) {
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelData d = level(i);
        const Vector3 feet = d.startPosition - Vector3{0, kEyeHeight, 0};
        const WalkBand band = walkBandOf(i);
        for (const AnimalData* a : tagged(d, "Flesh")) {
            const std::vector<Vector3> path = world.findPath(feet, a->position);
            ASSERT_FALSE(path.empty()) << "level " << i << " " << a->name;
            EXPECT_LT(flat(path.back(), a->position), 0.5f)
                << "level " << i << " " << a->name << " is cut off";
            EXPECT_GE(length(path), band.nearest) << "level " << i << " " << a->name;
            EXPECT_LE(length(path), band.furthest) << "level " << i << " " << a->name;
        }
    }
}
