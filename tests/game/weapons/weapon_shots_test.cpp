/*
 * Fires real weapons at colliders in the physics world and reads what the targets recorded. The
 * rig puts boxes in front of a camera at the origin, a shot goes off when fireHold is set for a
 * frame, and the damage arrives in the hits list of a RecordingReceiver on the box that was
 * struck. Bullets are checked for the nearest target, for reach, layer and spread. The grenade
 * takes a longer path, from pin to throw, flight and blast, so its test follows the thrown copy
 * over time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "framework/weapons/thrown_grenade.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_rig.h"

using engine::Entity;
using engine::Vector3;
using fwtest::RecordingReceiver;

namespace {

// The layer whose objects take bullet damage and count as a hit; boxes are on layer 0 unless told
// otherwise.
constexpr int kFlesh = 13;

// The weapon rig and boxes to shoot at: the camera stands at the origin looking down +Z.
struct ShootingRig : weapontest::WeaponRig {
    Entity& box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
        Entity& e = rt.createEntity(name);
        e.setLayer(layer);
        e.transform().setPosition(at);
        e.addComponentWith<engine::BoxCollider>([&](engine::BoxCollider& c) { c.setSize(size); });
        return e;
    }
    // The distance is to the centre of a cube one unit wide, so a bullet meets its front face half
    // a unit sooner.
    RecordingReceiver& deer(const char* name, float distance) {
        return box(name, {0, 0, distance}, {1, 1, 1}, kFlesh).addComponent<RecordingReceiver>();
    }
    // The second frame lets the weapon see the trigger released, so one call leaves no fire held.
    void shootOnce() {
        input.fireHold = true;
        frames(1);
        input.fireHold = false;
        frames(1);
    }
};

}  // namespace

TEST(WeaponShots, ABulletDamagesTheNearestFleshHitByDamageAmt) {
    ShootingRig rig;
    WeaponBehavior& ak = rig.addWeapon("AK47", 3);
    RecordingReceiver& near = rig.deer("Near", 10);
    // Stands in the same line behind the first, so a hit here would mean that the bullet went
    // through.
    RecordingReceiver& behind = rig.deer("Behind", 20);
    rig.shootOnce();
    ASSERT_EQ(near.hits.size(), 1u);
    EXPECT_FLOAT_EQ(near.hits[0].amount, WeaponCatalogue::at(3).combat.damage);
    EXPECT_FLOAT_EQ(ak.damageAmt, WeaponCatalogue::at(3).combat.damage);
    EXPECT_TRUE(near.hits[0].kind.byPlayer);
    EXPECT_TRUE(behind.hits.empty());
    EXPECT_EQ(rig.fps.hitTimeUpdates, 1);
}

TEST(WeaponShots, EachWeaponReachesAsFarAsItsRange) {
    struct Case {
        int slot;
        float distance;
        bool hits;
    };
    // Counted to the front face, slot 0 must reach 48.5 and fall short of 51.5, and slot 5 must
    // reach 397.5 and fall short of 402.5. The distances keep clear of the limit itself.
    const Case cases[] = {{0, 49, true}, {0, 52, false}, {5, 398, true}, {5, 403, false}, {1, 29, true}};
    for (const Case& c : cases) {
        ShootingRig rig;
        WeaponBehavior& w =
            rig.addWeapon(std::string(WeaponCatalogue::at(c.slot).name), c.slot);
        w.shotSpread = 0;  // the question is reach, not aim
        RecordingReceiver& target = rig.deer("Target", c.distance);
        rig.shootOnce();
        EXPECT_EQ(!target.hits.empty(), c.hits)
            << WeaponCatalogue::at(c.slot).name << " at " << c.distance;
    }
}

TEST(WeaponShots, OnlyFleshTakesBulletDamageAndMarksAHitBarrelsAndBodiesAreStillStruck) {
    ShootingRig rig;
    rig.addWeapon("M4", 4);
    Entity& rock = rig.rt.createEntity("Rock");
    rock.transform().setPosition({0, 0, 10});
    // Without gravity the rock stays in the line of fire during the frame that runs before the
    // shot.
    auto& body =
        rock.addComponentWith<engine::RigidBody>([](engine::RigidBody& b) { b.setUseGravity(false); });
    rock.addComponent<engine::BoxCollider>();
    RecordingReceiver& rockHp = rock.addComponent<RecordingReceiver>();
    rig.frames(1);
    rig.shootOnce();
    EXPECT_TRUE(rockHp.hits.empty());
    EXPECT_EQ(rig.fps.hitTimeUpdates, 0);
    EXPECT_GT(body.velocity().z, 0.0f) << "the bullet pushes what it strikes";
}

TEST(WeaponShots, TheShotgunSpreadsItsPelletsInsideItsCone) {
    ShootingRig rig;
    WeaponBehavior& shotgun = rig.addWeapon("Shotgun", 1);
    rig.box("Wall", {0, 0, 20}, {40, 40, 1});
    Entity& mark = rig.rt.createEntity("Mark");
    // Each pellet leaves an active copy of this object where it strikes. The original stays
    // inactive, so the search below counts only the copies.
    mark.setActive(false);
    shotgun.impactEffect = &mark;
    rig.input.fireHold = true;
    rig.frames(1);
    std::vector<Vector3> points;
    for (const auto& e : rig.rt.entities()) {
        if (e->name() == "Mark" && e->activeSelf()) points.push_back(e->transform().position());
    }
    ASSERT_EQ(points.size(), static_cast<size_t>(WeaponCatalogue::at(1).combat.projectileCount));
    // The wall is centred at 20 and one unit thick, so the pellets land at 19.5. The spread is an
    // angle in degrees from the line of aim, and its tangent times that distance gives the largest
    // distance from the centre.
    const float coneRadius = 19.5f * std::tan(WeaponCatalogue::at(1).combat.shotSpread * engine::Mathf::kDeg2Rad);
    float widest = 0;
    for (const Vector3& p : points) {
        const float off = std::hypot(p.x, p.y);
        EXPECT_LE(off, coneRadius + 0.01f);
        widest = std::max(widest, off);
    }
    // Pellets all landing in the centre would pass the limit above, so at least one has to be
    // clearly off it.
    EXPECT_GT(widest, 0.1f) << "pellets all went the same way";
    EXPECT_EQ(shotgun.bulletsLeft, WeaponCatalogue::at(1).combat.bulletsPerClip - 1) << "one shell for all pellets";
}

TEST(WeaponShots, AGrenadePulledAndLetGoLandsAndExplodesAfterItsFuse) {
    ShootingRig rig;
    WeaponBehavior& frag = rig.addWeapon("Frag Grenade", 6);
    // Its centre is at -1.5 and it is one unit thick, so the top lies at -1.0. A grenade of radius
    // 0.05 rests with its centre near -0.95, within the 0.1 allowed below.
    rig.box("Ground", {0, -1.5f, 0}, {200, 1, 200});
    Entity& grenadeTemplate = rig.rt.createEntity("Grenade");
    // Inactive, so the pattern itself neither falls nor burns its fuse, and the thrown copy can be
    // told from it although both have the same name.
    grenadeTemplate.setActive(false);
    grenadeTemplate.addComponent<engine::SphereCollider>().setRadius(0.05f);
    grenadeTemplate.addComponent<engine::RigidBody>();
    grenadeTemplate.addComponent<fw::ThrownGrenade>();
    frag.grenadeObj = &grenadeTemplate;
    frag.throwVelocity = 8;
    RecordingReceiver& nearTarget =
        rig.box("Doe", {0, -0.5f, 7}, {1, 1, 1}, kFlesh).addComponent<RecordingReceiver>();
    RecordingReceiver& farTarget =
        rig.box("Stag", {0, -0.5f, 40}, {1, 1, 1}, kFlesh).addComponent<RecordingReceiver>();
    const int grenades = frag.ammo;

    rig.input.fireHold = true;
    // Holding fire only pulls the pin; the throw and the loss of one grenade come in the frame
    // after the release.
    rig.frames(10);
    EXPECT_TRUE(frag.pullingGrenade);
    EXPECT_EQ(frag.ammo, grenades) << "the pin is out, the grenade still in hand";
    rig.input.fireHold = false;
    rig.frames(1);
    EXPECT_EQ(frag.ammo, grenades - 1);

    Entity* thrown = nullptr;
    for (const auto& e : rig.rt.entities()) {
        if (e->name() == "Grenade" && e->activeSelf()) thrown = e.get();
    }
    ASSERT_NE(thrown, nullptr);
    // The handle turns empty when the entity is destroyed, which is how the explosion is seen; the
    // plain pointer must not be used after that.
    engine::Handle<Entity> flying = thrown;
    // Stops 0.2 s before the fuse ends. The 0.4 s further down then go 0.2 s past it, so the blast
    // has to fall between the two checks.
    rig.seconds(frag.fuseTime - 0.2f);
    ASSERT_TRUE(flying) << "exploded before the fuse burnt";
    EXPECT_NEAR(flying->transform().position().y, -1.0f, 0.1f) << "landed on the ground";
    EXPECT_GT(flying->transform().position().z, 2.0f) << "travelled away from the thrower";
    EXPECT_TRUE(nearTarget.hits.empty());

    rig.seconds(0.4f);
    EXPECT_FALSE(flying);
    ASSERT_EQ(nearTarget.hits.size(), 1u);
    EXPECT_TRUE(nearTarget.hits[0].kind.explosion);
    EXPECT_GT(nearTarget.hits[0].amount, 0.0f);
    // The target is away from the centre of the blast, so it takes some damage but less than the
    // full figure; the one at 40 is out of reach.
    EXPECT_LT(nearTarget.hits[0].amount, frag.damage);
    EXPECT_TRUE(farTarget.hits.empty());
}
