/*
 * Feeds the use button and the look direction into the player and checks what happens to the thing
 * in front: a pickup, an NPC or a wall. A test places its target with ahead(), lets the world
 * settle, then calls press() or steps a frame and reads the result from the entity, the brain or
 * the player. How long the button stays down matters, since a short press and a long one have
 * different effects. Loops over several cases must remove their target and let the order delay run
 * out before the next pass.
 */
#include "framework/pickups/food_pickup.h"
#include "game/npc/npc_world.h"

namespace gametest {
namespace {

using engine::Vector3;

/// The player's use input against what lies in front of the camera.
class FpsPlayerUse : public NpcWorld {
  protected:
    // Follows the weapon's look direction from the camera's position, so the point lies on the
    // line the weapon looks along. It is worked out anew on each call and moves with the view.
    Vector3 ahead(float metres) const {
        const engine::Transform& cam = rig.camera->transform();
        return cam.position() + weaponInHand().weaponLookDirection * metres;
    }
    engine::Entity& box(Vector3 at, int layer, Vector3 size = {1, 1, 1}) {
        engine::Runtime::WakeBatch batch(world.rt);
        engine::Entity& e = world.rt.createEntity("Box");
        e.setLayer(layer);
        e.transform().setPosition(at);
        e.addComponent<engine::BoxCollider>().setSize(size);
        return e;
    }
    void use(bool down) { world.input->virtualInput().setButton("Use", down); }
    // The two frames after the release let the player handle the button coming up before the
    // caller checks anything.
    void press(float heldFor) {
        use(true);
        seconds(heldFor);
        use(false);
        frames(2);
    }
};

TEST_F(FpsPlayerUse, ATapPicksUpAUsableObjectAHoldDoesNot) {
    for (const bool tap : {false, true}) {
        engine::Entity& food = box(ahead(1.5f), 0, {0.4f, 0.4f, 0.4f});
        food.setTag("Usable");
        food.addComponentWith<fw::FoodPickup>([](fw::FoodPickup& f) { f.hungerAmt = -20; });
        // A successful tap destroys the food, so its survival is read through a handle and not
        // through the reference.
        const engine::Handle<engine::Entity> handle(&food);
        frames(2);
        press(tap ? 0.1f : 0.8f);
        EXPECT_EQ(!handle, tap) << (tap ? "tap" : "hold");
        // The hold pass leaves its food in place. It has to go, or the tap pass would find two
        // objects at the same spot.
        if (handle) world.rt.destroy(*handle);
        frames(1);
    }
}

TEST_F(FpsPlayerUse, UsingAFriendlyNpcTogglesItsFollowing) {
    // The NPC's origin is put 1.5 m below the look line so that the line meets its body.
    NpcRig r = npc(ranger(ahead(1.2f) - Vector3{0, 1.5f, 0}));
    seconds(0.5f);
    press(0.1f);
    EXPECT_TRUE(r.brain->followPlayer);
    EXPECT_EQ(p->AIComponent.get(), r.brain);
    seconds(0.6f);
    press(0.1f);
    EXPECT_FALSE(r.brain->followPlayer);
}

TEST_F(FpsPlayerUse, AMoveCommandGoesOnLayersZeroAndTenAtMostEveryHalfSecond) {
    // Behind the player and to one side, which keeps the NPC itself off the line to the wall.
    NpcRig r = npc(ranger({4, 0, -4}));
    seconds(0.5f);
    struct Case {
        int layer;
        bool ordered;
    };
    for (const Case c : {Case{5, false}, Case{10, true}, Case{0, true}}) {
        engine::Entity& wall = box(ahead(20), c.layer, {10, 10, 1});
        frames(1);
        // Both flags are reset before a press: the NPC has to be following to take an order, and a
        // leftover orderedMove would look like a new one.
        r.brain->followPlayer = true;
        r.brain->orderedMove = false;
        press(0.05f);
        EXPECT_EQ(r.brain->orderedMove, c.ordered) << "layer " << c.layer;
        if (c.ordered) {
            // The wall is 1 m thick and centred at 20 m, so its near face, where the NPC is sent,
            // is at 19.5 m.
            EXPECT_NEAR(r.brain->post().z, ahead(19.5f).z, 0.6f);
            // Again at once: too soon after the last order.
            r.brain->followPlayer = true;
            r.brain->orderedMove = false;
            press(0.05f);
            EXPECT_FALSE(r.brain->orderedMove) << "within 0.5 s";
        }
        world.rt.destroy(wall);
        // Longer than the 0.5 s between orders, so the next layer is not refused merely for coming
        // too soon.
        seconds(0.6f);
    }
}

// The backstab flag needs all of: a melee weapon, an NPC under the reach ray that reports the
// player behind it, and that NPC alive; and nothing is tested while the player is busy.
TEST_F(FpsPlayerUse, ABackstabIsReadyOnlyBehindALivingNpcWithAMeleeWeaponAndNotWhileBusy) {
    NpcRig r = npc(ranger(ahead(1.2f) - Vector3{0, 1.5f, 0}, 0));
    WeaponBehavior& w = weaponInHand();
    // Sets the three conditions and runs one frame for the player to test them. The calls below
    // start from the combination that passes and spoil one condition at a time.
    auto ready = [&](float melee, bool behind, float hitPoints) {
        w.meleeSwingDelay = melee;
        r.brain->playerIsBehind = behind;
        r.brain->CharacterDamageComponent->hitPoints = hitPoints;
        frames(1);
        return p->canBackstab;
    };
    seconds(0.5f);
    EXPECT_TRUE(ready(0.5f, true, 100));
    EXPECT_EQ(p->AIComponent.get(), r.brain);
    EXPECT_FALSE(ready(0, true, 100)) << "no melee swing";
    EXPECT_FALSE(ready(0.5f, false, 100)) << "seen from the front";
    EXPECT_FALSE(ready(0.5f, true, 0)) << "already dead";

    struct Busy {
        const char* what;
        void (*set)(fw::FPSWalker&, bool);
    };
    // A stop time of 1e9 lies far in the future, so the sprint counts as just ended, while -10
    // puts it well in the past.
    const Busy busy[] = {
        {"holding an object", [](fw::FPSWalker& k, bool on) { k.holdingObject = on; }},
        {"just stopped sprinting", [](fw::FPSWalker& k, bool on) { k.sprintStopTime = on ? 1e9f : -10.0f; }},
    };
    for (const Busy& b : busy) {
        b.set(walker(), true);
        EXPECT_FALSE(ready(0.5f, true, 100)) << b.what;
        b.set(walker(), false);
        // The flag has to come back once the state is cleared, which shows that this state alone
        // was holding it down.
        EXPECT_TRUE(ready(0.5f, true, 100)) << "after " << b.what;
    }
    // Tested last because nothing here clears it again.
    rig.weaponObj->getComponent<PlayerWeapons>()->switching = true;
    EXPECT_FALSE(ready(0.5f, true, 100)) << "switching weapons";
}

}  // namespace
}  // namespace gametest
