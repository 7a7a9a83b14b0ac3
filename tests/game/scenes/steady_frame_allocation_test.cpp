// A level in play, once it has settled, runs its frames without touching the heap: the engine's
// systems and the game's components keep their per-frame storage from frame to frame.
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "game/allocation_counter.h"
#include "game/gameplay_world.h"

namespace {

// Level 11: deer grazing and fleeing, a poachers' patrol on its rounds, the clock running, a
// banner over the play screen; the player stands at the start.
TEST(SteadyFrame, ALevelInPlayAllocatesNothingOver600Frames) {
    if (!gametest::AllocationCounter::available()) GTEST_SKIP() << "not glibc's own allocator";
    gametest::GameplayWorld world;
    ASSERT_TRUE(world.load(11));
    world.frames(2);
    ASSERT_TRUE(world.confirmBriefing());
    // Warm-up: the level's first seconds fill the buffers that are then reused.
    world.frames(300);
    const engine::Entity* deer = world.rt.find("Deer 1");
    ASSERT_NE(deer, nullptr);
    const engine::Vector3 deerBefore = deer->transform().position();
    const double before = world.rt.time().time;

    gametest::AllocationCounter::start();
    world.frames(600);
    const size_t allocations = gametest::AllocationCounter::stop();
    EXPECT_EQ(allocations, 0u) << "heap allocations in 600 frames of a level in play";

    // The frames counted were play, not a paused screen.
    EXPECT_NEAR(world.rt.time().time - before, 10.0, 0.1) << "the level's clock ran";
    EXPECT_GT(engine::Vector3::distance(deer->transform().position(), deerBefore), 1.0f) << "the deer moved";
}

}  // namespace
