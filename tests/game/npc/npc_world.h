#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_synth.h"
#include "engine/core/entity.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "framework/npc/npc_attack.h"
#include "framework/npc/npc_registry.h"
#include "framework/npc/waypoint_group.h"
#include "framework/player/fps_walker.h"
#include "game/game_world.h"
#include "game/wildlife/character_damage.h"
#include "game/npc/ai.h"
#include "game/player/fps_player.h"
#include "game/player_panels.h"
#include "game/scenes/npc_rig.h"
#include "game/scenes/player_rig.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/deer_world.h"

namespace gametest {

/// A small scene for NPCs: the flat field with its navmesh and a ground box on layer 0, the
/// player rig standing at the origin facing +Z, and the NPC registry on "NPC Manager". NPCs
/// come from the scene's own rig, so they carry what the levels' NPCs carry.
class NpcWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& rt = world.rt;
        rt.getSystem<engine::NavWorld>()->setNavMesh(fieldMesh());
        engine::Prefs::setInt("SelectLevel", 0);
        {
            engine::Runtime::WakeBatch batch(rt);
            rig = PlayerRig::build(rt, {0, 1, 0});
            p = rig.fps;
            addPlayerPanels(rt, *p);
            engine::Entity& ground = rt.createEntity("Ground");
            ground.transform().setPosition({50, -0.5f, 50});
            ground.addComponent<engine::BoxCollider>().setSize({200, 1, 200});
            registry = &rt.createEntity("NPC Manager").addComponent<fw::NPCRegistry>();
        }
        // Past the loadout's raise, the sprint guard and the deafness after a drop.
        world.seconds(3);
    }

    static NpcData ranger(engine::Vector3 at, float heading = 180) {
        NpcData d;
        d.name = "Ranger";
        d.model = "ranger";
        d.position = at;
        d.heading = heading;
        d.faction = 1;
        d.followOnUse = true;
        d.standWatch = true;
        return d;
    }
    static NpcData poacher(engine::Vector3 at, float heading = 180) {
        NpcData d = ranger(at, heading);
        d.name = "Poacher";
        d.model = "poacher";
        d.faction = 2;
        d.followOnUse = false;
        d.standWatch = false;
        return d;
    }
    NpcRig npc(const NpcData& d, fw::WaypointGroup* group = nullptr) {
        engine::Runtime::WakeBatch batch(world.rt);
        return NpcRig::build(world.rt, nullptr, d, group);
    }
    fw::WaypointGroup& group(std::vector<engine::Vector3> points) {
        engine::Runtime::WakeBatch batch(world.rt);
        return NpcRig::buildGroup(world.rt, nullptr, {"Patrol", std::move(points)});
    }

    engine::Entity& player() const { return *rig.player; }
    fw::FPSWalker& walker() const { return *player().getComponent<fw::FPSWalker>(); }
    engine::Vector3 playerPosition() const { return player().transform().position(); }
    void playerAt(engine::Vector3 at) { player().transform().setPosition(at); }
    WeaponBehavior& weaponInHand() const {
        return *rig.weaponObj->getComponent<PlayerWeapons>()->CurrentWeaponBehaviorComponent;
    }
    /// The weapon in hand begins firing now.
    void playerShoots(bool silenced) {
        WeaponBehavior& w = weaponInHand();
        w.silentShots = silenced;
        w.shootStartTime = now();
    }
    float now() const { return static_cast<float>(world.rt.time().time); }
    void seconds(float s) { world.seconds(s); }
    void frames(int n) { world.frames(n); }

    GameWorld world;
    PlayerRig rig;
    FPSPlayer* p = nullptr;
    fw::NPCRegistry* registry = nullptr;
};

}  // namespace gametest
