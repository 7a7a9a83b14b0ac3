/*
 * Loads level 0 with a navmesh under it and checks its stag twice: the paths, tags and parts it
 * carries, partly against the level file read again, and its walk, which must wait until the
 * briefing is confirmed. SetUp puts the navmesh in after the load and runs a frame before it looks
 * the stag up; a test that needs motion calls play() itself.
 */
#include "game/scenes/deer_rig.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/core/math/vector3.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/button.h"
#include "framework/navigation/path_mover.h"
#include "framework/navigation/waypoint_path.h"
#include "game/gameplay_world.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/level_data_loader.h"
#include "game/wildlife/dear_controller_script.h"
#include "game/wildlife/deer_world.h"

namespace {

// Level 0 of the real gameplay scene, on a field of navmesh under its clearing.
class SceneDeerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The stag grazes within pistol range of the start: no automatic shot may startle it here.
        engine::Prefs::setInt("AutomaticFiringbool", 0);
        auto& rt = world.rt;
        ASSERT_TRUE(world.load(0));
        rt.getSystem<engine::NavWorld>()->setNavMesh(gametest::fieldMesh());
        world.frames(1);
        stag = rt.find("STAG 1");
        ASSERT_NE(stag, nullptr);
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on.
    void play() { ASSERT_TRUE(world.confirmBriefing()); }

    gametest::GameplayWorld world;
    engine::Entity* stag = nullptr;
};

}  // namespace

TEST_F(SceneDeerTest, TheLevelsDeerCarriesItsPathsFlagsHeadAndHitBoxes) {
    auto* deer = stag->getComponent<DearControllerScript>();
    ASSERT_NE(deer, nullptr);
    EXPECT_TRUE(stag->compareTag("Flesh"));
    EXPECT_EQ(stag->layer(), 13);
    // The index chooses the behaviour's path: 0 is the normal loop the mover starts on, 1 the
    // startle path and 2 the path taken when hit.
    ASSERT_EQ(deer->NEWPATH.size(), 3u);
    // The expected values come from the level file itself, so moving a waypoint there does not
    // break the test.
    const LevelLoadResult file =
        LevelDataLoader::load(LevelDataLoader::fileFor(LevelDataLoader::assetFolder(), 0), 0);
    ASSERT_TRUE(file.level) << file.error;
    const AnimalData& data = file.level->animals.at(0);
    ASSERT_EQ(data.name, "STAG 1");
    EXPECT_EQ(deer->NEWPATH[1]->waypoint(2), data.startlePath.at(2)) << "level_00.json's startle path";
    EXPECT_EQ(deer->NEWPATH[2]->count(), data.hitPath.size());
    EXPECT_EQ(deer->players.get(), world.rt.find("FPS Player"));
    EXPECT_TRUE(deer->NormalBehaviour);
    ASSERT_TRUE(deer->head);
    EXPECT_EQ(deer->head->layer(), 15);
    EXPECT_EQ(&deer->head->transform().root(), &stag->transform())
        << "the level's objects stand on their own";
    auto* mover = stag->getComponent<fw::PathMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->loopMode, fw::PathLoopMode::Loop);
    EXPECT_EQ(mover->path, deer->NEWPATH[0]);
}

TEST_F(SceneDeerTest, TheWalkingDeerGoesRoundItsNormalPathOnceTheBriefingIsConfirmed) {
    auto* agent = stag->getComponent<engine::NavAgent>();
    auto* mover = stag->getComponent<fw::PathMover>();
    const engine::Vector3 start = stag->transform().position();
    // Two seconds without confirming: the stag has to stay within 0.1 of where it stood.
    world.seconds(2);
    EXPECT_LT(engine::Vector3::distance(stag->transform().position(), start), 0.1f)
        << "the briefing holds the game";
    play();
    // Its walk is a small ring, so measure the way it went rather than how far it got.
    float travelled = 0;
    engine::Vector3 last = start;
    // Sixteen samples of 0.5 s make 8 s, about 16 units at speed 2. Straight lines between samples
    // cut the ring's corners, so the test asks for just over 10.
    for (int i = 0; i < 16; ++i) {
        world.seconds(0.5f);
        travelled += engine::Vector3::distance(stag->transform().position(), last);
        last = stag->transform().position();
    }
    EXPECT_TRUE(mover->isFollowing());
    EXPECT_EQ(agent->speed(), 2);
    EXPECT_GT(travelled, 10);
    EXPECT_FALSE(stag->getComponent<DearControllerScript>()->allow) << "moving on its walk request";
}
