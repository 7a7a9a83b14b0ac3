// Where a bullet meets a counted deer decides what it does: the vitals kill with one pistol hit,
// the neck, body and legs wound, and a wounded deer runs off along its hit flight, bleeding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/navigation/path_mover.h"
#include "framework/player/mouse_look.h"
#include "game/game_world.h"
#include "game/wildlife/character_damage.h"
#include "game/level/hunt_tally.h"
#include "game/player/fps_player.h"
#include "game/scenes/gameplay_scene.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_table.h"
#include "game/wildlife/wound_trail.h"

using engine::Prefs;
using engine::Vector3;

namespace {

/// Level 0 with the pistol and automatic firing off, its briefing confirmed. The pistol's spread
/// is taken off, so a shot goes where the view points.
class HitZonesScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::setInt("SelectLevel", 0);
        Prefs::setString("CurrentWeapon", "M1911");
        Prefs::setInt("AutomaticFiringbool", 0);
        world.rt.addScene({"Main Menue", nullptr, [](engine::Runtime&, std::any&) {}});
        world.rt.addScene(GameplayScene::builder({}));
        ASSERT_TRUE(world.rt.loadSceneNow(1));
        world.frames(2);
        engine::Transform* play =
            world.rt.find("Panels Canvas")->transform().find("Mission Briefing/Play Button");
        ASSERT_TRUE(play->entity().getComponent<engine::Button>()->press());
        world.seconds(1.2f);
        player = world.rt.find("FPS Player")->getComponent<FPSPlayer>();
        input = player->InputComponent.get();
        look = world.rt.findObjectOfType<fw::MouseLook>();
        stag = world.rt.find("STAG 1");
        ASSERT_NE(stag, nullptr);
        ASSERT_FALSE(input->AutomaticFiring);
        pistol().shotSpread = 0;
    }
    WeaponBehavior& pistol() { return *player->PlayerWeaponsComponent->CurrentWeaponBehaviorComponent; }
    CharacterDamage& hitPoints() { return *stag->getComponent<CharacterDamage>(); }
    HuntTally& tally() { return *player->entity().getComponent<HuntTally>(); }
    const engine::Transform& eye() { return input->AutomaticFiringRaycastStartPoint->transform(); }

    /// Stands the deer side-on `ahead` metres in front of the player, on the ground.
    void standSideOn(float ahead) {
        Vector3 front = eye().forward(), across = Vector3::cross(Vector3::up(), front);
        front.y = across.y = 0;
        stag->transform().setRotation(engine::Quaternion::lookRotation(across.normalized(), Vector3::up()));
        stag->transform().setPosition(eye().position() + front.normalized() * ahead);
        world.frames(2);
    }
    /// A point of the deer in its own frame: up from its feet, forward from its middle.
    Vector3 onDeer(Vector3 part) {
        const engine::Transform& t = stag->transform();
        return t.position() + Vector3::up() * part.y + t.forward() * part.z;
    }
    /// Turns the view onto `part` of the deer (through the look angles, as the mouse does,
    /// following the deer as it walks) and fires once.
    void shootAt(Vector3 part) {
        for (int i = 0; i < 3; ++i) {
            const Vector3 to = onDeer(part) - eye().position(), f = eye().forward();
            look->yaw += engine::Mathf::deltaAngle(yawOf(f), yawOf(to));
            look->pitch += pitchOf(to) - pitchOf(f);
            world.frames(1);
        }
        world.input->virtualInput().setButton("Fire", true);
        world.frames(1);
        world.input->virtualInput().setButton("Fire", false);
        world.seconds(pistol().fireRate);
    }
    static float yawOf(Vector3 d) { return std::atan2(d.x, d.z) * engine::Mathf::kRad2Deg; }
    static float pitchOf(Vector3 d) { return std::atan2(d.y, std::hypot(d.x, d.z)) * engine::Mathf::kRad2Deg; }

    gametest::GameWorld world;
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;
    fw::MouseLook* look = nullptr;
    engine::Entity* stag = nullptr;
};

struct ZoneCase {
    const char* zone;
    Vector3 part;
    bool kills;
};

}  // namespace

class HitZoneCases : public HitZonesScenario, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(HitZoneCases, ThePistolKillsThroughTheVitalsAndWoundsEverywhereElse) {
    const ZoneCase& c = GetParam();
    const float before = hitPoints().hitPoints;
    ASSERT_GT(before, WeaponCatalogue::kWeapons[WeaponCatalogue::kStarterSlot].combat.damage) << "a counted deer outlasts one plain pistol hit";
    standSideOn(30);
    shootAt(c.part);
    ASSERT_EQ(tally().shots(), 1);
    ASSERT_EQ(tally().hits(), 1);
    const auto named = std::find(HuntTally::kZoneNames.begin(), HuntTally::kZoneNames.end(), c.zone);
    EXPECT_EQ(tally().hitsIn(static_cast<HuntTally::Zone>(named - HuntTally::kZoneNames.begin())), 1)
        << "the " << c.zone << " took the bullet";
    EXPECT_EQ(hitPoints().hitPoints <= 0, c.kills) << hitPoints().hitPoints << " left";
    EXPECT_EQ(stag->getComponent<WoundTrail>()->wounded(), !c.kills);
    if (!c.kills) {
        EXPECT_LT(hitPoints().hitPoints, before) << "a wound hurts";
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, HitZoneCases,
                         ::testing::Values(ZoneCase{"Vitals", {0, 1.05f, 0.35f}, true},
                                           ZoneCase{"Neck", {0, 1.33f, 0.85f}, false},
                                           ZoneCase{"Body", {0, 1.1f, -0.4f}, false},
                                           ZoneCase{"Legs", {0, 0.4f, -0.4f}, false}),
                         [](const auto& info) { return std::string(info.param.zone); });

TEST_F(HitZonesScenario, AWoundedDeerRunsItsHitFlightAndLeavesATrailToIt) {
    // A pistol bullet into the flank from 30 m off its side, beyond its startle range.
    world.frames(10);
    const engine::Transform* body = stag->transform().find("Body");
    const Vector3 from = body->position() + stag->transform().right() * 30;
    const auto hit = world.rt.getSystem<engine::PhysicsWorld>()->raycast(
        from, (body->position() - from).normalized(), 50, pistol().bulletMask, false);
    ASSERT_TRUE(hit && hit->entity());
    ASSERT_EQ(hit->entity()->name(), "Body");
    pistol().HitObject(*hit, (body->position() - from).normalized(), false);
    ASSERT_GT(hitPoints().hitPoints, 0);
    const Vector3 hitAt = stag->transform().position();
    world.seconds(1.5f);  // the hit reaction, then the flight
    const auto* mover = stag->getComponent<fw::PathMover>();
    ASSERT_TRUE(mover->path);
    EXPECT_EQ(mover->path->entity().name(), "STAG 1 Hit Path");
    world.seconds(4);
    const auto drops = stag->getComponent<WoundTrail>()->drops();
    ASSERT_GE(drops.size(), 3u) << "it bleeds as it runs";
    EXPECT_LT(Vector3::distance(drops.front(), hitAt), 1.0f) << "the trail starts where it was hit";
    EXPECT_LT(Vector3::distance(drops.back(), stag->transform().position()), 1.5f) << "and leads to it";
    for (size_t i = 1; i < drops.size(); ++i)
        EXPECT_LT(Vector3::distance(drops[i - 1], drops[i]), 2.0f) << "drop " << i << " follows on";
}

TEST_F(HitZonesScenario, TheEndPanelsDebriefTheRunsShooting) {
    standSideOn(32);
    shootAt({0, 1.05f, 0.35f});  // the vitals: the kill that completes level 0
    shootAt({0, 3, 0});          // over its back: a miss
    world.seconds(4);
    const engine::Transform* panel = world.rt.find("Panels Canvas")->transform().find("Mission Complete Panel");
    ASSERT_TRUE(panel && panel->entity().activeInHierarchy());
    const auto text = [&](const char* name) { return panel->find(name)->entity().getComponent<engine::Text>()->text; };
    EXPECT_EQ(text("Debrief"), "Shots 2   Hits 1   Accuracy 50 %");
    EXPECT_EQ(text("Debrief Detail"), "Longest 32 m   Vitals 1   Headshots 0");
}
