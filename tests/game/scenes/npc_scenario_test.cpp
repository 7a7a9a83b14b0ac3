/*
 * Plays a level past its briefing, then moves the player by setting his position and lets game
 * time run to see how the NPCs answer. The outcome is read from distances on the ground and from
 * the state of the AI and attack components. Each test calls play() before it uses the player,
 * since that call fills the shared pointers; a system that should watch the level is added before
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/debug_shapes.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/button.h"
#include "framework/npc/npc_attack.h"
#include "framework/npc/npc_registry.h"
#include "game/gameplay_world.h"
#include "game/npc/ai.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"

using engine::Vector3;

namespace {

// The real gameplay scene on the game's map and navmesh, played into level 1 and level 11.
class NpcScenarioTest : public ::testing::Test {
  protected:
    // The player is looked up only once the level is loaded and has run two frames. The 1.5
    // seconds after the briefing let the scene settle before a test measures anything.
    void play(int level, GameplayScene::Settings settings = {}) {
        ASSERT_TRUE(world.load(level, std::move(settings)));
        world.frames(2);
        player = world.rt.find("FPS Player");
        fps = player->getComponent<FPSPlayer>();
        ASSERT_TRUE(world.confirmBriefing());
        world.seconds(1.5f);
    }
    AI& npc(const std::string& name) { return *world.rt.find(name)->getComponent<AI>(); }
    Vector3 at(const std::string& name) { return world.rt.find(name)->transform().position(); }
    // Distance seen from above, so differences in height do not count: (0, 2, 0) and (3, 0, 4) are
    // 5 apart.
    static float flat(Vector3 a, Vector3 b) { return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    gametest::GameplayWorld world;
    engine::Entity* player = nullptr;
    FPSPlayer* fps = nullptr;
};

}  // namespace

TEST_F(NpcScenarioTest, TheRangerOfLevelOneFollowsThePlayerOnUseAndWalksWhereHeIsSent) {
    play(1);
    AI& ranger = npc("Ranger");
    EXPECT_EQ(ranger.factionNum, 1);
    auto* registry = world.rt.find("NPC Manager")->getComponent<fw::NPCRegistry>();
    // The ranger is the only registered NPC, so the order given to the registry below concerns him
    // alone.
    ASSERT_EQ(registry->Npcs.size(), 1u);
    EXPECT_LT(flat(at("Ranger"), player->transform().position()), 8) << "near the start";

    ranger.CommandNPC();  // what the use input calls on a friendly NPC in reach
    ASSERT_TRUE(ranger.followPlayer);
    const Vector3 start = player->transform().position();
    // Puts the player about 18.4 units off (the root of 144 + 196), so the ranger has to walk to
    // get within 3.5.
    player->transform().setPosition(start + Vector3{-12, 0, 14});
    world.seconds(8);
    EXPECT_LT(flat(at("Ranger"), player->transform().position()), 3.5f) << "kept up";

    const Vector3 point = start + Vector3{10, -1.1f, 10};
    registry->MoveFolowingNpcs(point);
    EXPECT_FALSE(ranger.followPlayer);
    world.seconds(10);
    EXPECT_LT(flat(at("Ranger"), point), 2.6f) << "walked to the point";
    // The start is about 14.1 units from the point, so a ranger who still followed the player
    // would leave the 2.6 allowed around it.
    player->transform().setPosition(start);
    world.seconds(4);
    EXPECT_LT(flat(at("Ranger"), point), 2.6f) << "and waits there";
}

TEST_F(NpcScenarioTest, ThePoacherPatrolOfLevelElevenNoticesThePlayerAndShoots) {
    play(11);
    AI& first = npc("Poacher 1");
    AI& second = npc("Poacher 2");
    EXPECT_EQ(first.factionNum, 2);
    world.seconds(4);
    EXPECT_NE(first.currentWaypoint(), nullptr) << "patrolling";
    EXPECT_FALSE(first.target.get() == player || second.target.get() == player) << "the player is far off";

    // Taken before the player enters the clearing, as the baseline for the damage.
    const float before = fps->hitPoints;
    // The player walks into the clearing, in the middle of the patrol.
    player->transform().setPosition({-60, 2.03f, 224});
    world.seconds(8);
    EXPECT_TRUE(first.target.get() == player || second.target.get() == player);
    // The later of the two times is enough: it is above zero as soon as either poacher has fired.
    const float lastShot = std::max(world.rt.find("Poacher 1")->getComponent<fw::NPCAttack>()->lastShotTime,
                                    world.rt.find("Poacher 2")->getComponent<fw::NPCAttack>()->lastShotTime);
    EXPECT_GT(lastShot, 0) << "they shot";
    EXPECT_LT(fps->hitPoints, before) << "and hit";
}

TEST_F(NpcScenarioTest, TheGizmoSettingHasEveryLevelsNpcsMarkThemselvesInTheDebugShapes) {
    auto& shapes = world.rt.addSystem(std::make_unique<engine::DebugShapes>());
    GameplayScene::Settings settings;
    settings.npcGizmos = true;
    play(11, std::move(settings));
    // Passing true takes in inactive objects, and so the NPCs of levels that are not being played.
    for (const AI* brain : world.rt.findObjectsOfType<AI>(true)) {
        EXPECT_TRUE(brain->drawDebugGizmos) << brain->entity().name() << ", played or not";
    }
    world.frames(1);
    // Compares from above with a small tolerance, so a shape drawn at another height over the NPC
    // still counts.
    const auto near = [&](Vector3 p, const std::string& name) { return flat(p, at(name)) < 0.01f; };
    for (const char* name : {"Poacher 1", "Poacher 2"}) {
        EXPECT_TRUE(std::any_of(shapes.shapes().begin(), shapes.shapes().end(),
                                [&](const engine::DebugShape& s) { return near(s.center, name); }))
            << name << " marks where he stands";
    }
}
