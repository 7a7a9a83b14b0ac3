/*
 * Puts a player at a given distance from the origin, runs one frame and checks whether the world
 * was moved back under it. A tree with a child branch shows that root objects shift while local
 * positions stay as they were.
 */
#include "framework/player/world_recenter.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

void expectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

struct RecenterCase {
    Vector3 player;
    bool shifts;
};

TEST(WorldRecenter, ShiftsEveryRootObjectOnceThePlayerWandersTooFar) {
    // Distance counts across the ground only: (-800, 800) is about 1131 away and shifts though
    // neither axis reaches 1000, while 5000 straight up does not.
    const RecenterCase cases[] = {
        {{999, 0, 0}, false},
        {{1001, 5, 0}, true},
        {{-800, 30, 800}, true},
        {{0, 5000, 0}, false},
    };
    for (const RecenterCase& c : cases) {
        // A new runtime for each case, so no earlier offset or time stamp carries over.
        Runtime rt;
        Entity& player = rt.createEntity("FPS Player");
        auto& recenter = player.addComponent<fw::WorldRecenter>();
        Entity& tree = rt.createEntity("tree");
        Entity& branch = rt.createEntity("branch", &tree.transform());
        branch.transform().setLocalPosition({0, 3, 0});
        player.transform().setPosition(c.player);
        tree.transform().setPosition(c.player + Vector3{10, 0, 0});
        rt.step(1.0f / 60);

        // Height is never taken out: (1001, 5, 0) shifts by (1001, 0, 0) and leaves the player at
        // (0, 5, 0).
        Vector3 across = c.shifts ? Vector3{c.player.x, 0, c.player.z} : Vector3{};
        expectNear(player.transform().position(), c.player - across);
        // Everything keeps its place relative to the player, children included.
        expectNear(tree.transform().position(), c.player - across + Vector3{10, 0, 0});
        expectNear(branch.transform().localPosition(), {0, 3, 0});
        expectNear(recenter.worldOffset, across);
        EXPECT_EQ(recenter.lastRecenterTime > 0, c.shifts);
    }
}

}  // namespace
