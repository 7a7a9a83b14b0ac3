/*
 * Checks blasts in a small physics scene: damage wears a barrel down until it explodes, and the
 * explosion hurts receivers within its radius. Damage falls off in a straight line, as damage * (1
 * - distance / radius), and the expected amounts follow from it. Recording receivers and a
 * recording player keep each hit, so the tests can check its amount and kind and that it came
 * once.
 */
#include "framework/damage/explosive_barrel.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "framework/damage/hit_zone.h"
#include "framework/recording_player.h"

using engine::Entity;
using engine::Vector3;
using fwtest::RecordingReceiver;

namespace {

struct BlastRig {
    engine::Runtime rt;
    // The physics world is added in the constructor, so it is in place before any test creates a
    // collider.
    BlastRig() { rt.addSystem(std::make_unique<engine::PhysicsWorld>()); }

    Entity& solid(const char* name, Vector3 at) {
        Entity& e = rt.createEntity(name);
        e.transform().setPosition(at);
        e.addComponent<engine::BoxCollider>();
        return e;
    }
    RecordingReceiver& target(const char* name, Vector3 at) {
        return solid(name, at).addComponent<RecordingReceiver>();
    }
    fw::ExplosiveBarrel& barrel(const char* name, Vector3 at) {
        // All barrels share these numbers, so distances alone explain the results: 20 hit points,
        // reach 6 and 120 damage at the centre.
        return solid(name, at).addComponentWith<fw::ExplosiveBarrel>([](fw::ExplosiveBarrel& b) {
            b.hitPoints = 20;
            b.explosion.radius = 6;
            b.explosion.damage = 120;
        });
    }
    void shoot(fw::ExplosiveBarrel& b, float damage) {
        // The first flag marks the shot as the player's and the second says it is not itself an
        // explosion.
        b.ApplyDamage(damage, Vector3::forward(), Vector3::zero(), nullptr, true, false, nullptr, 0);
    }
};

}  // namespace

TEST(ExplosiveBarrel, BlowsUpOnceEnoughDamageReachesItHurtingWhatIsNearThenGoes) {
    BlastRig rig;
    fw::ExplosiveBarrel& barrel = rig.barrel("ExplosiveBarrel", {0, 0, 0});
    RecordingReceiver& near = rig.target("Near", {3, 0, 0});
    RecordingReceiver& far = rig.target("Far", {9, 0, 0});
    Entity& playerObj = rig.solid("FPS Player", {0, 0, 2});
    auto& player = playerObj.addComponent<fwtest::RecordingPlayer>();
    rig.rt.step(1.0f / 60);
    // A handle, unlike the barrel reference, can still be asked about the entity after it has been
    // destroyed.
    engine::Handle<Entity> barrelObj = &barrel.entity();

    // 15 of the 20 hit points go, leaving 5, so the next 15 set it off.
    rig.shoot(barrel, 15);
    EXPECT_FALSE(barrel.exploded());
    EXPECT_TRUE(near.hits.empty());

    rig.shoot(barrel, 15);
    EXPECT_TRUE(barrel.exploded());
    ASSERT_EQ(near.hits.size(), 1u);
    EXPECT_NEAR(near.hits[0].amount, 120.0f * 0.5f, 0.01f);  // half way to the edge
    EXPECT_TRUE(near.hits[0].kind.explosion);
    EXPECT_TRUE(near.hits[0].kind.byPlayer);  // the player's shot set it off
    EXPECT_TRUE(far.hits.empty());
    ASSERT_EQ(player.damage.size(), 1u);
    // The player stands 2 away, so two thirds of the damage arrives: 80.
    EXPECT_NEAR(player.damage[0].amount, 120.0f * (1 - 2.0f / 6), 0.01f);

    rig.shoot(barrel, 50);  // a wreck does not go off twice
    EXPECT_EQ(near.hits.size(), 1u);
    // The barrel object is expected to be gone after the next frame, which is why the extra shot
    // above could still reach it.
    rig.rt.step(1.0f / 60);
    EXPECT_FALSE(barrelObj);
}

TEST(ExplosiveBarrel, ABlastSetsOffBarrelsInItsReach) {
    BlastRig rig;
    fw::ExplosiveBarrel& first = rig.barrel("ExplosiveBarrel", {0, 0, 0});
    // At distance 2 the first blast deals 80, far more than the 20 hit points of this barrel.
    fw::ExplosiveBarrel& second = rig.barrel("ExplosiveBarrel", {2, 0, 0});
    RecordingReceiver& beyond = rig.target("Beyond", {7, 0, 0});  // out of the first's reach only
    // Each blast tells its listener where it went off, once.
    std::vector<std::pair<Vector3, float>> told;
    for (fw::ExplosiveBarrel* b : {&first, &second})
        b->explosion.onDetonate = [&told](Vector3 at, float radius) { told.emplace_back(at, radius); };
    rig.rt.step(1.0f / 60);
    // Damage equal to the hit points is enough, and the second barrel goes off within this same
    // call, with no frame in between.
    rig.shoot(first, 20);
    EXPECT_TRUE(second.exploded());
    ASSERT_EQ(beyond.hits.size(), 1u);
    // The receiver is 7 from the first barrel but 5 from the second, so its single hit is 120 * (1
    // - 5 / 6) = 20.
    EXPECT_NEAR(beyond.hits[0].amount, 120.0f * (1 - 5.0f / 6), 0.01f);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], std::make_pair(Vector3{0, 0, 0}, 6.0f));
    EXPECT_EQ(told[1], std::make_pair(Vector3{2, 0, 0}, 6.0f));
}

TEST(Explosion, HurtsABodyOnceHoweverManyOfItsPartsItReaches) {
    BlastRig rig;
    Entity& deer = rig.rt.createEntity("Deer");
    deer.transform().setPosition({2, 0, 0});
    auto& hp = deer.addComponent<RecordingReceiver>();
    auto& brain = deer.addComponent<engine::Behavior>();
    for (const char* part : {"Head", "Chest", "Leg"}) {
        Entity& e = rig.rt.createEntity(part, &deer.transform());
        e.addComponent<engine::SphereCollider>();
        e.addComponentWith<fw::HitZone>([&](fw::HitZone& z) {
            // Three parts with a multiplier of 3 would show up either as three hits or as 150
            // damage if the blast went through the zones.
            z.damageMultiplier = 3;
            z.AIComponent = &brain;
        });
    }
    rig.rt.step(1.0f / 60);
    fw::Explosion blast;
    blast.radius = 4;
    blast.damage = 100;
    blast.detonate(rig.rt, Vector3::zero(), nullptr);
    // The body is 2 away with a radius of 4, so it takes half of 100, once.
    ASSERT_EQ(hp.hits.size(), 1u);
    EXPECT_NEAR(hp.hits[0].amount, 50.0f, 0.01f);  // unmultiplied: a blast has no aim
}
