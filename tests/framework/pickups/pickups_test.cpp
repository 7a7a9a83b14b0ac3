/*
 * Uses pickups the way a player does, by sending them a PickUpItem message that carries the player
 * entity, and looks at what reaches the fake player or the inventory. Food and health end as
 * requests on the player, weapons and ammo as offers to an inventory on a child of the player.
 * Whether the pickup then disappears is checked after one more frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "framework/fake_player.h"
#include "framework/pickups/ammo_pickup.h"
#include "framework/pickups/food_pickup.h"
#include "framework/pickups/health_pickup.h"
#include "framework/pickups/weapon_inventory.h"
#include "framework/pickups/weapon_pickup.h"

namespace {

/// An inventory that takes what it is given while it has room.
class TestInventory : public engine::Behavior, public fw::WeaponInventory {
  public:
    bool full = false;
    std::vector<std::string> given;
    bool giveWeapon(int slot) override {
        // Noted before the answer is given, so an offer that is refused for lack of room is on the
        // list too.
        given.push_back("weapon " + std::to_string(slot));
        return !full;
    }
    bool giveAmmo(int slot, int rounds) override {
        given.push_back("ammo " + std::to_string(slot) + " " + std::to_string(rounds));
        return !full;
    }
};

class PickupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player = &rt.createEntity("FPS Player");
        fake = &player->addComponent<FakePlayer>();
        // Placed on a child, so a pickup that is handed the player has to look below it to find
        // the inventory.
        inventory = &rt.createEntity("Weapon", &player->transform()).addComponent<TestInventory>();
    }
    // Makes an entity with one pickup of the wanted kind, set up by the callback.
    template <class T>
    engine::Entity& pickup(std::function<void(T&)> configure) {
        engine::Entity& e = rt.createEntity("Pickup");
        e.addComponentWith<T>(configure);
        return e;
    }
    // Takes a handle because the entity may be destroyed during the step, after which a plain
    // pointer could not be tested.
    bool gone(engine::Handle<engine::Entity> e) {
        rt.step(1.0f / 60);
        return !e;
    }

    engine::Runtime rt;
    engine::Entity* player = nullptr;
    FakePlayer* fake = nullptr;
    TestInventory* inventory = nullptr;
};

TEST_F(PickupsTest, FoodAndDrinkChangeHungerAndThirstAndGo) {
    engine::Entity& food = pickup<fw::FoodPickup>([](fw::FoodPickup& f) {
        f.hungerAmt = -20;
        f.thirstAmt = -5;
    });
    food.sendMessageUpwards("PickUpItem", player, false);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"UpdateHunger -20", "UpdateThirst -5"}));
    EXPECT_TRUE(gone(&food));
    engine::Entity& water = pickup<fw::FoodPickup>([](fw::FoodPickup& f) {
        f.hungerAmt = 0;
        f.thirstAmt = -30;
    });
    water.sendMessageUpwards("PickUpItem", player, false);
    EXPECT_EQ(fake->calls.back(), "UpdateThirst -30");
    // Two requests from the food and one from the water; a request for hunger by 0 would make
    // four.
    EXPECT_EQ(fake->calls.size(), 3u) << "a zero amount leaves hunger alone";
}

TEST_F(PickupsTest, AHealthKitHealsAndAWeaponOrAmmoGoesToTheInventoryWhileItHasRoom) {
    engine::Entity& kit = pickup<fw::HealthPickup>([](fw::HealthPickup& h) { h.healthToAdd = 40; });
    kit.sendMessageUpwards("PickUpItem", player, false);
    EXPECT_EQ(fake->calls.back(), "HealPlayer 40");
    EXPECT_TRUE(gone(&kit));

    engine::Entity& gun = pickup<fw::WeaponPickup>([](fw::WeaponPickup& w) { w.weaponNumber = 3; });
    gun.sendMessageUpwards("PickUpItem", player, false);
    EXPECT_TRUE(gone(&gun));
    // Filled up after the weapon was taken, so just the ammo is refused.
    inventory->full = true;
    engine::Entity& ammo = pickup<fw::AmmoPickup>([](fw::AmmoPickup& a) { a.ammoToAdd = 12; });
    ammo.sendMessageUpwards("PickUpItem", player, false);
    EXPECT_FALSE(gone(&ammo)) << "a full reserve leaves the box";
    // No slot was set on the ammo, so its default of -1 is passed on with the 12 rounds. The
    // refused offer is listed all the same.
    EXPECT_EQ(inventory->given, (std::vector<std::string>{"weapon 3", "ammo -1 12"}));
}

TEST_F(PickupsTest, APickupKeptOnUseStaysAndAStrangerIsIgnored) {
    engine::Entity& kit = pickup<fw::HealthPickup>([](fw::HealthPickup& h) { h.removeOnUse = false; });
    kit.sendMessageUpwards("PickUpItem", player, false);
    EXPECT_FALSE(gone(&kit));
    engine::Entity& stranger = rt.createEntity("Stranger");
    kit.sendMessageUpwards("PickUpItem", &stranger, false);
    // The single call is the player's healing from the first use; the stranger, which has no
    // player component, adds none.
    EXPECT_EQ(fake->calls.size(), 1u);
}

}  // namespace
