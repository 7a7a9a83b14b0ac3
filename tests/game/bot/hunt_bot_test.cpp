#include "game/bot/hunt_bot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/entity.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "game/bot/bot_level_rules.h"
#include "game/bot/input_driver.h"
#include "game/bot/run_state.h"
#include "game/gameplay_world.h"
#include "game/wildlife/character_damage.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/level_data_loader.h"

using engine::Vector3;

namespace {

/// An animal of a test level, standing (or walking its path) on the open meadow north of the
/// player's start.
struct Animal {
    std::string name;
    std::string tag;
    Vector3 at;
    std::string walk;     // path points as JSON; empty: it stands where it is
    std::string startle;  // where it runs when startled
    float body = 1;       // damage multiplier of its body and legs
};

std::string point(Vector3 p) {
    char out[64];
    std::snprintf(out, sizeof out, "[%g, %g, %g]", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return out;
}

std::string number(float v) {
    char out[32];
    std::snprintf(out, sizeof out, "%g", static_cast<double>(v));
    return out;
}

std::string animalJson(const Animal& a) {
    const std::string here = point(a.at);
    const std::string walk = a.walk.empty() ? here + ", " + here : a.walk;
    const std::string startle = a.startle.empty() ? here + ", " + here : a.startle;
    return R"({"name": ")" + a.name + R"(", "tag": ")" + a.tag + R"(", "position": )" + here +
           R"(, "heading": 90, "hitPoints": 100, "bodyParts": {"head": 4, "body": )" + number(a.body) +
           R"(, "legs": )" + number(a.body) + R"(},
             "paths": {"walk": [)" +
           walk + R"(], "startle": [)" + startle + R"(], "hit": [)" + here + ", " + here +
           R"(]}, "flags": {"idle": )" + (a.walk.empty() ? "true" : "false") + R"(, "walk": )" +
           (a.walk.empty() ? "false" : "true") + R"(, "run": false}})";
}

// The real gameplay scene on the real map, with one level of its own: the player starts where
// level 0 starts, the bot plays through an input driver as a run does, and every frame can be
// looked at.
class HuntBotTest : public ::testing::Test {
  protected:
    static constexpr Vector3 kStart{0, 1.1f, -40};

    void load(int level, const std::vector<Animal>& animals) {
        // A folder of this process's own: builds of other presets may run the same test at once.
        folder = std::filesystem::temp_directory_path() /
                 ("antler-bot-level-" + std::to_string(level) + "-" + std::to_string(::getpid()));
        // The scene needs every level's file: the game's own, and this level's in its place.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const auto& file : std::filesystem::directory_iterator(LevelDataLoader::assetFolder())) {
            std::filesystem::copy_file(file.path(), folder / file.path().filename());
        }
        std::string list;
        for (const Animal& a : animals) list += (list.empty() ? "" : ",\n") + animalJson(a);
        std::ofstream(LevelDataLoader::fileFor(folder, level))
            << R"({"level": )" << level << R"(, "start": {"position": )" << point(kStart)
            << R"(}, "animals": [)" << list << R"(], "markers": [], "barrels": [], "props": []})";
        engine::Prefs::setFloat("GameSensitivityFinal", 4);
        engine::Prefs::setString("CurrentWeapon", "M1911");  // as the menu leaves it
        GameplayScene::Settings settings;
        settings.levelFolder = folder.string();
        ASSERT_TRUE(world.load(level, settings));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// The bot hunts for at most `seconds` of frames; `each` looks at every frame after it is
    /// stepped and ends the hunt by returning false.
    void hunt(float seconds, const std::function<bool()>& each) {
        const int frames = static_cast<int>(seconds / gametest::GameWorld::kFrame);
        for (int f = 0; f < frames && RunState::outcome(world.rt) == RunOutcome::None; ++f) {
            driver.setFrame(f);
            bot.think(world.rt, driver);
            driver.beforeStep();
            world.frames(1);
            if (!each()) return;
        }
    }

    engine::Entity& player() { return *world.rt.find("FPS Player"); }
    /// An animal's hit points; one removed after its death has none.
    float hitPoints(const std::string& name) {
        engine::Entity* e = world.rt.find(name);
        return e ? e->getComponent<CharacterDamage>()->hitPoints : 0;
    }
    /// What the automatic-firing ray meets now: the camera's forward line, as far as a pistol reaches.
    engine::Entity* underTheAim() {
        const engine::Transform& camera = world.rt.find("Main Camera")->transform();
        const auto hit =
            world.rt.getSystem<engine::PhysicsWorld>()->raycast(camera.position(), camera.forward(), 50);
        return hit ? hit->entity() : nullptr;
    }

    gametest::GameplayWorld world;
    InputDriver driver{world.rt};
    HuntBot bot{HuntBot::Mode::Hunt};
    std::filesystem::path folder;
};

}  // namespace

TEST(BotLevelRules, TheLevelsWithRulesOfTheirOwn) {
    EXPECT_EQ(botRulesFor(5).keepAway, 25);
    for (int level : {4, 8, 9}) EXPECT_TRUE(botRulesFor(level).headOnly) << level;
    EXPECT_TRUE(botRulesFor(4).bodyHitLoses);
    for (int level : {0, 3, 6, 16, 17, -1}) {
        const BotLevelRules r = botRulesFor(level);
        EXPECT_FALSE(r.keepAway > 0 || r.headOnly || r.bodyHitLoses) << level;
    }
}

TEST_F(HuntBotTest, NeverAimsAtAnAnimalThatMustNotBeShotStandingInFrontOfItsDeer) {
    // Level 6 loses when automatic firing meets a "Not Flesh" animal.
    load(6, {{"Doe", "Not Flesh", {0, 0, -12}, "", ""}, {"STAG 1", "Flesh", {0, 0, 6}, "", ""}});
    int aimedAtDoe = 0;
    hunt(25, [&] {
        engine::Entity* aimed = underTheAim();
        if (aimed && aimed->transform().root().entity().compareTag("Not Flesh")) ++aimedAtDoe;
        return hitPoints("STAG 1") > 0;
    });
    EXPECT_EQ(aimedAtDoe, 0);
    EXPECT_EQ(hitPoints("Doe"), 100);
    EXPECT_LE(hitPoints("STAG 1"), 0) << "the deer behind it is hunted all the same";
    EXPECT_NE(RunState::outcome(world.rt), RunOutcome::Lost);
}

TEST_F(HuntBotTest, KeepsBeyond25MetresInLevel5EvenFromADeerWalkingAtIt) {
    load(5, {{"STAG 1", "Flesh", {0, 0, 10}, "[0, 0, 10], [0, 0, -70]", ""}});
    float nearest = 1000;
    hunt(40, [&] {
        const engine::Entity* deer = world.rt.find("STAG 1");
        if (hitPoints("STAG 1") > 0) {
            nearest = std::min(
                nearest, Vector3::distance(player().transform().position(), deer->transform().position()));
        }
        return hitPoints("STAG 1") > 0;
    });
    EXPECT_GT(nearest, 25);
    EXPECT_NE(RunState::outcome(world.rt), RunOutcome::Lost);
    EXPECT_LE(hitPoints("STAG 1"), 0) << "and still hunts it down";
}

// Headshot-only levels and deer: hits elsewhere are wasted, and they make the deer flee.
class HeadshotsOnly : public HuntBotTest, public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(HeadshotsOnly, AimsOnlyAtTheHead) {
    const auto [level, body] = GetParam();
    // It startles at 25 m and stops a few metres on, broadside.
    load(level, {{"STAG 1", "Flesh", {0, 0, -12}, "", "[0, 0, -12], [4, 0, -6]", body}});
    int elsewhere = 0, wounded = 0;
    hunt(20, [&] {
        const float hp = hitPoints("STAG 1");
        if (hp > 0 && hp < 100) ++wounded;
        engine::Entity* aimed = underTheAim();
        if (aimed && aimed->transform().root().entity().name() == "STAG 1" && aimed->name() != "Head")
            ++elsewhere;
        return hp > 0;
    });
    EXPECT_EQ(elsewhere, 0);
    EXPECT_LE(hitPoints("STAG 1"), 0);
    EXPECT_EQ(wounded, 0) << "one headshot, no body hit before it";
}

// Level 8 by its rules; level 0 by a stag whose body and legs take no damage.
INSTANTIATE_TEST_SUITE_P(LevelsAndDeer, HeadshotsOnly,
                         ::testing::Values(std::pair{8, 1.0f}, std::pair{0, 0.0f}));
