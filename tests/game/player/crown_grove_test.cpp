#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/data/game_layers.h"
#include "game/gameplay_world.h"
#include "game/player/crown_grove.h"

namespace {

using engine::Vector3;

struct Count {
    int near = 0, nearWithCrown = 0, farWithCrown = 0;
};

/// The map's trees round `at`: those within a cell's side and how many of them carry their
/// crown, and how many trees beyond three cells' sides (past the corners of the cells round it)
/// still carry one.
engine::Entity* crownOf(engine::Transform& tree) {
    for (engine::Transform* child : tree.children()) {
        if (child->entity().name() == "Crown" && !child->entity().destroyed()) return &child->entity();
    }
    return nullptr;
}

Count crownsRound(engine::Runtime& rt, Vector3 at) {
    Count c;
    const auto flat = [](Vector3 a, Vector3 b) { return Vector3{a.x - b.x, 0, a.z - b.z}.magnitude(); };
    for (engine::Transform* tree : rt.find("Forest")->transform().children()) {
        const bool crowned = crownOf(*tree) != nullptr;
        const Vector3 p = tree->position();
        if (flat(p, at) < CrownGrove::kCell) {
            ++c.near;
            c.nearWithCrown += crowned;
        }
        if (flat(p, at) > 3 * CrownGrove::kCell) c.farWithCrown += crowned;
    }
    return c;
}

/// The crowns stand round the player and its camera only, and follow them across the map.
TEST(CrownGrove, CrownsStandOnTheTreesNearThePlayerAndFollowIt) {
    gametest::GameplayWorld world;
    ASSERT_TRUE(world.load(11));
    world.frames(1);
    ASSERT_TRUE(world.confirmBriefing());
    world.frames(2);
    auto& grove = *world.rt.find("Forest")->getComponent<CrownGrove>();
    auto& player = world.player().entity().transform();
    const size_t trees = world.rt.find("Forest")->transform().childCount();
    ASSERT_GT(trees, 1000u);

    const Vector3 start = player.position();
    Count c = crownsRound(world.rt, start);
    ASSERT_GT(c.near, 5);
    EXPECT_EQ(c.nearWithCrown, c.near);
    EXPECT_EQ(c.farWithCrown, 0);
    EXPECT_LT(grove.crownsStanding(), static_cast<int>(trees / 10)) << "of " << trees << " trees";
    for (engine::Transform* tree : world.rt.find("Forest")->transform().children()) {
        if (const engine::Entity* crown = crownOf(*tree)) {
            EXPECT_EQ(crown->layer(), GameLayers::kCrown);
        }
    }

    // Across the woods: the crowns stand round the new place on the frame the player arrives,
    // and those round the old one go.
    Vector3 away = start + Vector3{140, 0, 0};
    player.setPosition(away);
    world.frames(1);
    c = crownsRound(world.rt, away);
    EXPECT_EQ(c.nearWithCrown, c.near) << c.near << " trees near";
    world.frames(1);
    EXPECT_EQ(crownsRound(world.rt, away).farWithCrown, 0);
}

}  // namespace
