/*
 * Exercises two scene components that drive NPCs: a spawner that copies a template entity and puts
 * the copies on a patrol, and a trigger volume that sends an NPC to a destination when the player
 * enters. Both are built inside a WakeBatch and get their references in the addComponentWith
 * callback, so they are complete when they wake. The tests then step the world and follow the
 * NPCs' positions and brain flags.
 */
#include "engine/physics/sphere_collider.h"
#include "framework/npc/move_trigger.h"
#include "framework/npc/npc_spawner.h"
#include "game/npc/npc_world.h"

namespace gametest {
namespace {

using engine::Vector3;

class NpcSpawnerAndTrigger : public NpcWorld {};

TEST_F(NpcSpawnerAndTrigger, TheSpawnerCopiesItsTemplateAndStartsEachCopyOnItsPatrol) {
    fw::WaypointGroup& g = group({{30, 0, 30}, {30, 0, 40}});
    NpcRig prefab;
    fw::NPCSpawner* spawner = nullptr;
    {
        engine::Runtime::WakeBatch batch(world.rt);
        prefab = NpcRig::build(world.rt, nullptr, poacher({}));
        // Switched off before the batch ends, so the template does not start up as an NPC of its
        // own.
        prefab.npc->setActive(false);
        engine::Entity& at = world.rt.createEntity("Spawner");
        at.transform().setPosition({20, 0, 30});
        spawner = &at.addComponentWith<fw::NPCSpawner>([&](fw::NPCSpawner& s) {
            s.npcPrefab = prefab.npc;
            s.spawnCount = 2;
            s.waypointGroup = &g;
            // Counted from 1, so 2 means the group's element at index 1.
            s.firstWaypoint = 2;
        });
    }
    frames(1);
    ASSERT_EQ(spawner->spawnedNpcs.size(), 2u);
    for (const auto& e : spawner->spawnedNpcs) {
        AI* brain = e->getComponent<AI>();
        EXPECT_TRUE(brain->spawned);
        EXPECT_EQ(brain->currentWaypoint(), g.at(1)) << "its second waypoint, counted from 1";
    }
    seconds(6);
    // The two waypoints lie 10 m and about 14.1 m from the spawner, so a copy walking between them
    // stays under 15 m.
    EXPECT_LT(Vector3::distance(spawner->spawnedNpcs[0]->transform().position(), {20, 0, 30}), 15)
        << "patrolling the group";
    EXPECT_FALSE(prefab.npc->activeSelf()) << "the template stays put";
}

TEST_F(NpcSpawnerAndTrigger, TheMoveTriggerSendsItsNpcWhenThePlayerWalksIn) {
    NpcRig r = npc(ranger({5, 0, 5}));
    {
        engine::Runtime::WakeBatch batch(world.rt);
        engine::Entity& dest = world.rt.createEntity("Destination");
        dest.transform().setPosition({15, 0, 25});
        engine::Entity& area = world.rt.createEntity("Move Trigger");
        // With radius 2 the area covers z from 8 to 12 at its middle. The player at the origin and
        // the NPC at (5, 0, 5) both start outside it.
        area.transform().setPosition({0, 1, 10});
        auto& shape = area.addComponent<engine::SphereCollider>();
        shape.setRadius(2);
        shape.setTrigger(true);
        area.addComponentWith<fw::MoveTrigger>([&](fw::MoveTrigger& t) {
            t.npcToMove = r.brain;
            t.destination = &dest;
        });
    }
    // A second with the player outside shows that the order does not come from the trigger merely
    // existing.
    seconds(1);
    EXPECT_FALSE(r.brain->orderedMove);
    playerAt({0, 1, 10});
    seconds(8);
    EXPECT_TRUE(r.brain->orderedMove);
    // The destination is about 22.4 m from the NPC's start, so it must really have walked there in
    // the 8 s.
    EXPECT_LT(Vector3::distance(r.npc->transform().position(), {15, 0, 25}), 2.6f);
}

}  // namespace
}  // namespace gametest
