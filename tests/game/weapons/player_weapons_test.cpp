/*
 * Runs PlayerWeapons over seven weapon objects and checks how a switch unfolds in time.
 * SelectWeapon is a routine whose first step runs inside the startRoutine call; later frames lower
 * the old weapon, swap the objects at half time and raise the new one. Tests start that routine
 * directly or through the grenade button, then step frames and read the flags, heights and
 * ammunition. They first let 0.6 s pass, because the opening switch to the saved weapon takes 0.5
 * s.
 */
#include "game/weapons/player_weapons.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/weapons/weapon_rig.h"

using weapontest::WeaponRig;

namespace {

// The seven weapons of the table under the camera, the first three carried, and the
// inventory on its own object as the scene has it; the pistol is the saved choice.
struct InventoryRig : WeaponRig {
    PlayerWeapons* weapons = nullptr;
    // Kept in slot order, so an index here is also the slot number that SelectWeapon takes.
    std::vector<WeaponBehavior*> guns;

    // The base rig has already made the fresh preference store, so the saved name lands in it and
    // is there before the inventory starts.
    InventoryRig() {
        engine::Prefs::setString("CurrentWeapon", "M1911");
        engine::Entity& holder = rt.createEntity("Weapons", &camera.transform());
        // The source must not play by itself, or the checks on isPlaying would say nothing about
        // the switch.
        auto& source = holder.addComponentWith<engine::AudioSource>(
            [](engine::AudioSource& s) { s.playOnWake = false; });
        for (size_t slot = 0; slot < WeaponCatalogue::kWeapons.size(); ++slot) {
            WeaponBehavior& w = addWeapon(std::string(WeaponCatalogue::kWeapons[slot].name), static_cast<int>(slot));
            w.haveWeapon = slot < 3;
            // The height of -0.2 is the rest place that the height checks compare with; a weapon
            // being lowered or raised is below it.
            w.transform().setLocalPosition({0.2f, -0.2f, 0.5f});
            guns.push_back(&w);
        }
        weapons = &holder.addComponentWith<PlayerWeapons>([&](PlayerWeapons& p) {
            for (WeaponBehavior* w : guns) p.weaponOrder.emplace_back(&w->entity());
            p.InputComponent = &input;
            p.FPSPlayerComponent = &fps;
            p.aSource = &source;
            p.changesnd =
                std::make_shared<engine::AudioClip>("change", 1000, 1, std::vector<float>(300, 0.1f));
            // The waits in the tests follow from this: the swap comes at 0.25 s and the switch
            // ends at 0.5 s.
            p.switchTime = 0.5f;
        });
    }
    bool inHand(int slot) const { return guns[static_cast<size_t>(slot)]->entity().activeSelf(); }
    float height(int slot) const { return guns[static_cast<size_t>(slot)]->transform().localPosition().y; }
};

}  // namespace

TEST(PlayerWeapons, StartCarriesEveryWeaponAndTakesTheSavedOneIntoTheHand) {
    InventoryRig rig;
    rig.seconds(0.6f);
    EXPECT_EQ(rig.weapons->currentWeapon, 0);
    EXPECT_EQ(rig.weapons->CurrentWeaponBehaviorComponent.get(), rig.guns[0]);
    EXPECT_EQ(rig.fps.WeaponBehaviorComponent.get(), rig.guns[0]);
    // Only three weapons were marked as carried at setup, so a count of 6 shows that the start
    // handed out the rest: seven slots less the grenade.
    EXPECT_EQ(rig.weapons->totalWeapons, 6) << "the grenade takes no weapon place";
    for (int slot = 1; slot < 7; ++slot) EXPECT_FALSE(rig.inHand(slot)) << slot;
    EXPECT_FLOAT_EQ(rig.height(0), -0.2f);
    EXPECT_FALSE(rig.weapons->switching);
}

TEST(PlayerWeapons, SelectWeaponBeginsAtOnceThenLowersSwapsAndRaises) {
    InventoryRig rig;
    rig.seconds(0.6f);
    // Silences what the opening switch may have left playing, so a sound heard below belongs to
    // this switch.
    rig.weapons->aSource->stop();

    rig.weapons->startRoutine(rig.weapons->SelectWeapon(2, false, false));
    // The first step ran inside the call: the switch is on and its sound plays.
    EXPECT_TRUE(rig.weapons->switching);
    EXPECT_TRUE(rig.weapons->aSource->isPlaying());
    EXPECT_EQ(rig.weapons->aSource->clip, rig.weapons->changesnd);
    EXPECT_FALSE(rig.guns[0]->raised);

    rig.seconds(0.1f);  // the old weapon sinks
    EXPECT_TRUE(rig.inHand(0));
    EXPECT_LT(rig.height(0), -0.2f);
    EXPECT_EQ(rig.weapons->currentWeapon, 0);

    rig.seconds(0.25f);  // past half the switch: the new weapon is up from below
    EXPECT_FALSE(rig.inHand(0));
    EXPECT_FLOAT_EQ(rig.height(0), -0.2f);  // put away at its rest place
    EXPECT_TRUE(rig.inHand(2));
    EXPECT_EQ(rig.weapons->currentWeapon, 2);
    EXPECT_EQ(rig.fps.WeaponBehaviorComponent.get(), rig.guns[2]);
    EXPECT_TRUE(rig.weapons->switching);
    EXPECT_LT(rig.height(2), -0.2f);

    rig.seconds(0.25f);
    EXPECT_FALSE(rig.weapons->switching);
    EXPECT_TRUE(rig.guns[2]->raised);
    EXPECT_FLOAT_EQ(rig.height(2), -0.2f);
}

// Fire is held from the beginning. At 0.4 s the new weapon is already in the hand, the swap being
// at 0.25 s, but its clip must still be full because the switch lasts until 0.5 s. By 0.7 s it has
// fired.
TEST(PlayerWeapons, AWeaponDoesNotFireWhileItIsSwitched) {
    InventoryRig rig;
    rig.seconds(0.6f);
    WeaponBehavior& mp5 = *rig.guns[2];
    const int full = mp5.bulletsLeft;
    rig.weapons->startRoutine(rig.weapons->SelectWeapon(2, false, false));
    rig.input.fireHold = true;
    rig.seconds(0.4f);
    EXPECT_EQ(mp5.bulletsLeft, full);
    rig.seconds(0.3f);
    EXPECT_LT(mp5.bulletsLeft, full);
}

// The second switch begins at 0.1 s, before the first has reached its swap. If the first went on
// as well, it could still bring slot 1 into the hand, so the test waits well past the end of both.
TEST(PlayerWeapons, ALaterSwitchTakesOverFromOneUnderWay) {
    InventoryRig rig;
    rig.seconds(0.6f);
    rig.weapons->startRoutine(rig.weapons->SelectWeapon(1, false, false));
    rig.seconds(0.1f);
    rig.weapons->startRoutine(rig.weapons->SelectWeapon(2, false, false));
    rig.seconds(1.0f);
    EXPECT_EQ(rig.weapons->currentWeapon, 2);
    EXPECT_FALSE(rig.inHand(1));
    EXPECT_FALSE(rig.weapons->switching);
    EXPECT_FLOAT_EQ(rig.height(2), -0.2f);
}

// A refusal is decided in the first step of the routine, so the checks need no frame after the
// call.
TEST(PlayerWeapons, SlotsThatCannotBeTakenLeaveTheHandAsItIs) {
    struct Case {
        int slot;
        bool warns;
    };
    // Slot 7 is one past the last of the seven. Only slots outside the range warn; a weapon not
    // carried or already in the hand is passed over quietly.
    const Case cases[] = {
        {5, false}, {7, true}, {-1, true}, {0, false}};  // not carried, out of range, in hand
    for (const Case& c : cases) {
        InventoryRig rig;
        rig.seconds(0.6f);
        // The start gives every weapon, so slot 5 has to be taken away again to count as not
        // carried.
        rig.guns[5]->haveWeapon = false;
        // Made after the rig has settled, so only warnings of the call below are counted.
        engine::LogCapture log;
        rig.weapons->startRoutine(rig.weapons->SelectWeapon(c.slot, false, false));
        EXPECT_FALSE(rig.weapons->switching) << c.slot;
        EXPECT_EQ(rig.weapons->currentWeapon, 0) << c.slot;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), c.warns ? 1 : 0) << c.slot;
    }
}

TEST(PlayerWeapons, GiveAllWeaponsAndAmmoFillsEveryWeapon) {
    InventoryRig rig;
    rig.seconds(0.6f);
    for (WeaponBehavior* w : rig.guns) w->ammo = 0;
    // Reaches the method by its name in a string, so renaming the method must keep this name
    // working.
    rig.weapons->callOperation("GiveAllWeaponsAndAmmo");
    for (WeaponBehavior* w : rig.guns) {
        EXPECT_TRUE(w->haveWeapon) << w->entity().name();
        EXPECT_EQ(w->ammo, w->maxAmmo) << w->entity().name();
        EXPECT_GT(w->maxAmmo, 0) << w->entity().name();
    }
    EXPECT_EQ(rig.weapons->totalWeapons, 6);  // the grenade takes no weapon place
    rig.weapons->startRoutine(rig.weapons->SelectWeapon(5, false, false));
    rig.seconds(0.6f);
    EXPECT_EQ(rig.weapons->currentWeapon, 5);
}

TEST(PlayerWeapons, TheOffhandGrenadeSwitchesSilently) {
    InventoryRig rig;
    rig.weapons->GiveAllWeaponsAndAmmo();
    rig.seconds(0.6f);
    rig.weapons->aSource->stop();
    // The second argument marks the switch to the grenade and the third one the way back. Neither
    // plays the change sound, and offhandThrowActive stays on from the first until the return is
    // done.
    rig.weapons->startRoutine(rig.weapons->SelectWeapon(WeaponCatalogue::kGrenadeSlot, true, false));
    EXPECT_TRUE(rig.weapons->offhandThrowActive);
    EXPECT_FALSE(rig.weapons->aSource->isPlaying());
    rig.seconds(0.6f);
    EXPECT_TRUE(rig.weapons->displayingGrenade);
    rig.weapons->startRoutine(rig.weapons->SelectWeapon(0, false, true));
    EXPECT_FALSE(rig.weapons->aSource->isPlaying());
    rig.seconds(0.6f);
    EXPECT_FALSE(rig.weapons->offhandThrowActive);
    EXPECT_FALSE(rig.weapons->displayingGrenade);
    EXPECT_EQ(rig.weapons->currentWeapon, 0);
}

// --- the grenade button ----------------------------------------------------------------------

namespace {

// The inventory started with the pistol in hand and a counter on the grenade button.
struct GrenadeRig : InventoryRig {
    engine::Text* counter = nullptr;

    // The counter and the object to throw are attached before the first frames run; the 0.6 s at
    // the end then finish the opening switch, so a test can press the button at once.
    GrenadeRig() {
        counter = &rt.createEntity("Grenade Counter").addComponent<engine::Text>();
        weapons->GrenadeCounterText = counter;
        engine::Entity& thrown = rt.createEntity("Thrown Grenade");
        thrown.setActive(false);
        guns[WeaponCatalogue::kGrenadeSlot]->grenadeObj = &thrown;
        seconds(0.6f);
    }
    WeaponBehavior& grenade() { return *guns[WeaponCatalogue::kGrenadeSlot]; }
};

}  // namespace

// The checks stand 0.05 s to either side of each mark, so a frame of rounding does not matter:
// 0.55 and 0.65 around the start of the hold at 0.6, 0.75 and 0.85 around its end at 0.8, 1.35 and
// 1.45 around the return at 1.4.
TEST(PlayerWeaponsGrenade, TheButtonHoldsFireFromPointSixToPointEightAndReturnsAtOnePointFour) {
    GrenadeRig rig;
    rig.grenade().ammo = 1;
    rig.weapons->GrenadeFireDownFunc();
    EXPECT_EQ(rig.counter->text, "0") << "the counter counts the grenade off at once";
    EXPECT_EQ(rig.grenade().ammo, 1) << "the throw itself takes it off";
    EXPECT_TRUE(rig.input.fireHold);
    EXPECT_TRUE(rig.weapons->switching) << "the switch to the grenade began within the press";
    // This index keeps the slot to return to, here the pistol in slot 0, while currentWeapon moves
    // to the grenade.
    EXPECT_EQ(rig.weapons->CurrentWeaponIndex, 0);
    // While the pistol is still in hand its aim ray may let fire go; the second hold is what counts.
    rig.input.fireHold = false;

    rig.seconds(0.55f);
    EXPECT_FALSE(rig.input.fireHold);
    EXPECT_EQ(rig.weapons->currentWeapon, WeaponCatalogue::kGrenadeSlot);
    rig.seconds(0.1f);  // 0.65 s
    EXPECT_TRUE(rig.input.fireHold);
    rig.seconds(0.1f);  // 0.75 s
    EXPECT_TRUE(rig.input.fireHold);
    rig.seconds(0.1f);  // 0.85 s
    EXPECT_FALSE(rig.input.fireHold);
    EXPECT_EQ(rig.weapons->WeaponIndex, 0) << "the sequence never changes it before its last step";
    EXPECT_EQ(rig.grenade().ammo, 0) << "thrown on the release";

    rig.seconds(0.5f);  // 1.35 s
    EXPECT_EQ(rig.weapons->currentWeapon, WeaponCatalogue::kGrenadeSlot);
    EXPECT_FALSE(rig.weapons->switching);
    rig.seconds(0.1f);  // 1.45 s
    EXPECT_TRUE(rig.weapons->switching);
    // The return began at 1.4 s and takes 0.5 s, so it is over by 1.9 s; this wait ends at 2.05 s.
    rig.seconds(0.6f);
    EXPECT_EQ(rig.weapons->currentWeapon, 0);
    EXPECT_EQ(rig.weapons->WeaponIndex, 0);
}

TEST(PlayerWeaponsGrenade, ThePausedGameHoldsTheSequence) {
    GrenadeRig rig;
    rig.weapons->GrenadeFireDownFunc();
    rig.rt.setTimeScale(0);
    // Two seconds would be long past the release at 0.8 s if the sequence did not wait in scaled
    // time.
    rig.seconds(2);
    EXPECT_TRUE(rig.input.fireHold) << "not yet let go";
    rig.rt.setTimeScale(1);
    rig.seconds(0.85f);
    EXPECT_FALSE(rig.input.fireHold);
}

TEST(PlayerWeaponsGrenade, WithNoGrenadesLeftOnlyTheReturnToTheRememberedWeaponFollowsANextFrame) {
    GrenadeRig rig;
    rig.grenade().ammo = 0;
    rig.counter->text = "0";
    // Slot 0 is in the hand and would be refused as a target, so another slot is needed for the
    // return to show.
    rig.weapons->WeaponIndex = 2;  // the slot the return will take into the hand
    rig.weapons->GrenadeFireDownFunc();
    EXPECT_EQ(rig.counter->text, "0");
    EXPECT_FALSE(rig.input.fireHold);
    EXPECT_FALSE(rig.weapons->switching) << "nothing within the press";
    EXPECT_EQ(rig.weapons->CurrentWeaponIndex, 2);
    rig.frames(1);
    EXPECT_TRUE(rig.weapons->switching);
    rig.seconds(0.6f);
    EXPECT_EQ(rig.weapons->currentWeapon, 2);
    EXPECT_FALSE(rig.input.fireHold);
}
