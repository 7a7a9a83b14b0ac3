/*
 * Fires and reloads a single WeaponBehavior under the weapon rig, with fire set by hand through
 * fireHold and time moved by whole frames. Shots are counted as the rounds gone from bulletsLeft,
 * while ammo is the reserve that a reload draws on and lastReload tells that one is under way. An
 * empty clip starts the same reload by itself that the reload tests start by calling Reload.
 */
#include "game/weapons/weapon_behavior.h"

#include <gtest/gtest.h>

#include "game/weapons/weapon_rig.h"

using weapontest::WeaponRig;

namespace {

enum class Mode { Auto, Semi, Burst };

struct RateCase {
    const char* what;
    Mode mode;
    float fireRate;
    int heldFrames;
    int shots;
};

}  // namespace

// Rates are kept off whole frames so each shot falls clearly inside one.
TEST(WeaponBehaviorFiring, FiresAtItsRateAndModeWhileFireIsHeld) {
    // Sixty frames are one second of held fire. At 0.11 s a tenth shot would be due at 0.99 s, but
    // the last frame comes 0.983 s after the first, so nine are fired. At 0.23 s they fall at 0,
    // 0.23, 0.46, 0.69 and 0.92 s, which makes five.
    const RateCase cases[] = {
        {"automatic", Mode::Auto, 0.11f, 60, 9},  // at 0, 0.11, ... 0.88 s
        {"slow automatic", Mode::Auto, 0.23f, 60, 5},
        {"semi-automatic", Mode::Semi, 0.11f, 60, 1},
        {"burst of three", Mode::Burst, 0.07f, 60, 3},
    };
    for (const RateCase& c : cases) {
        WeaponRig rig;
        WeaponBehavior& gun = rig.addWeapon("Gun");
        gun.fireRate = c.fireRate;
        gun.semiAuto = c.mode == Mode::Semi;
        gun.burstFire = c.mode == Mode::Burst;
        // Thirty rounds are more than any case fires, so no reload disturbs the count.
        gun.bulletsPerClip = gun.bulletsLeft = 30;
        rig.input.fireHold = true;
        rig.frames(c.heldFrames);
        EXPECT_EQ(30 - gun.bulletsLeft, c.shots) << c.what;
        rig.input.fireHold = false;
        rig.frames(1);
        EXPECT_FALSE(gun.shooting) << c.what;
    }
}

TEST(WeaponBehaviorFiring, ReleasingAndPullingAgainFiresANewSemiAutomaticShotAfterTheRate) {
    WeaponRig rig;
    WeaponBehavior& pistol = rig.addWeapon("M1911", 0);
    const int full = pistol.bulletsLeft;
    for (int pull = 0; pull < 3; ++pull) {
        rig.input.fireHold = true;
        rig.frames(5);
        rig.input.fireHold = false;
        // The wait has two uses: the weapon sees the trigger released, and the time between shots
        // runs out before the next pull.
        rig.seconds(pistol.fireRate);
    }
    EXPECT_EQ(full - pistol.bulletsLeft, 3);
}

TEST(WeaponBehaviorFiring, StopsWhenTheClipIsEmptyAndNothingIsLeftToLoad) {
    WeaponRig rig;
    WeaponBehavior& gun = rig.addWeapon("Gun");
    gun.fireRate = 0.11f;
    gun.bulletsPerClip = gun.bulletsLeft = 5;
    gun.ammo = 0;
    rig.input.fireHold = true;
    // The five shots are gone after 0.44 s; the rest of the two seconds shows that no reload
    // begins with an empty reserve.
    rig.seconds(2.0f);
    EXPECT_EQ(gun.bulletsLeft, 0);
    EXPECT_FALSE(gun.shooting);
    EXPECT_FALSE(gun.lastReload);
}

TEST(WeaponBehaviorFiring, FiresAgainAfterTheEmptyClipReloadsByItself) {
    WeaponRig rig;
    WeaponBehavior& gun = rig.addWeapon("Gun");
    gun.fireRate = 0.11f;
    gun.reloadTime = 1.01f;
    // With bulletsToReload equal to the clip size, one reload step fills the whole clip and takes
    // five of the seven in reserve, which leaves two.
    gun.bulletsPerClip = gun.bulletsLeft = gun.bulletsToReload = 5;
    gun.ammo = 7;
    rig.input.fireHold = true;
    rig.frames(30);  // five shots by 0.46 s, then the reload begins
    EXPECT_EQ(gun.bulletsLeft, 0);
    EXPECT_TRUE(gun.lastReload);
    rig.seconds(1.0f);  // reload done by 1.47 s; the held trigger fires on at once
    EXPECT_FALSE(gun.lastReload);
    EXPECT_EQ(gun.ammo, 2);
    EXPECT_LT(gun.bulletsLeft, 5);
}

namespace {

// perStep is what one reloadTime loads. When it is smaller than the room in the clip, the reload
// repeats step by step.
struct ReloadCase {
    const char* what;
    int clip, perStep, left, reserve;
    float reloadTime, wait;
    int expectLeft, expectReserve;
    bool stillReloading;
};

}  // namespace

TEST(WeaponBehaviorReload, LoadsAfterTheReloadTimeFromTheReserve) {
    // A step loads no more than the clip has room for or the reserve holds: 4 of 30 with 90 in
    // reserve takes 26 and leaves 64. With single shells at 0.5 s, 1.05 s covers two steps, so 2
    // are in, 46 remain and it is still reloading. In the last case 2 and 3 make 5, and it ends
    // with the clip not full.
    const ReloadCase cases[] = {
        {"whole clip", 30, 30, 4, 90, 2.0f, 2.05f, 30, 64, false},
        {"not yet", 30, 30, 4, 90, 2.0f, 1.95f, 4, 90, true},
        {"short reserve", 30, 30, 0, 12, 1.0f, 1.05f, 12, 0, false},
        {"shells, two steps in", 6, 1, 0, 48, 0.5f, 1.05f, 2, 46, true},
        {"shells until the reserve runs out", 6, 1, 2, 3, 0.5f, 2.05f, 5, 0, false},
    };
    for (const ReloadCase& c : cases) {
        WeaponRig rig;
        WeaponBehavior& gun = rig.addWeapon("Gun");
        gun.bulletsPerClip = c.clip;
        gun.bulletsToReload = c.perStep;
        gun.bulletsLeft = c.left;
        gun.ammo = c.reserve;
        gun.reloadTime = c.reloadTime;
        // One frame lets the weapon start with these figures before Reload is called from outside.
        rig.frames(1);
        gun.Reload();
        rig.seconds(c.wait);
        EXPECT_EQ(gun.bulletsLeft, c.expectLeft) << c.what;
        EXPECT_EQ(gun.ammo, c.expectReserve) << c.what;
        EXPECT_EQ(gun.lastReload, c.stillReloading) << c.what;
    }
}

TEST(WeaponBehaviorReload, AFullClipOrAnEmptyReserveDoesNotReload) {
    WeaponRig rig;
    WeaponBehavior& full = rig.addWeapon("Full");
    WeaponBehavior& dry = rig.addWeapon("Dry");
    dry.bulletsLeft = 0;
    dry.ammo = 0;
    rig.frames(1);
    full.Reload();
    dry.Reload();
    EXPECT_FALSE(full.lastReload);
    EXPECT_FALSE(dry.lastReload);
}

// The gun begins in automatic. burstAndAuto picks the partner it alternates with, burst when true
// and semi-automatic when false; without fireModeSelectable the call changes nothing.
TEST(WeaponBehaviorFireMode, SelectableModesCycleBetweenTheirPair) {
    WeaponRig rig;
    WeaponBehavior& gun = rig.addWeapon("Gun");
    gun.fireModeSelectable = true;
    gun.burstAndAuto = true;
    gun.SwitchFireMode();
    EXPECT_TRUE(gun.burstFire);
    gun.SwitchFireMode();
    EXPECT_FALSE(gun.burstFire);
    EXPECT_FALSE(gun.semiAuto);
    gun.burstAndAuto = false;
    gun.SwitchFireMode();
    EXPECT_TRUE(gun.semiAuto);
    gun.fireModeSelectable = false;
    gun.SwitchFireMode();
    EXPECT_TRUE(gun.semiAuto);
}
