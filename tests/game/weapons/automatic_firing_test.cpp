// The aim ray of automatic firing and the level rules tied to it.
#include <gtest/gtest.h>

#include "game/weapons/firing_fixture.h"

using engine::Prefs;

namespace {

class AutomaticFiringTest : public gametest::FiringFixture {};

}  // namespace

enum class Aim { DeerHead, DeerBody, Barrel, Rock, ForbiddenAnimal, DeerOutOfReach, Nothing };
struct AimCase {
    const char* what;
    Aim aim;
    bool holds;
};

class AimRayTest : public gametest::FiringFixture, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimRayTest, HoldsFireOnADeerOrABarrelAndLetsGoOnAnythingElse) {
    const AimCase& c = GetParam();
    start(0);
    switch (c.aim) {
        case Aim::DeerHead: deer("STAG 1", 20, "Flesh", 1e6f, true); break;
        case Aim::DeerBody: deer("STAG 1", 20); break;
        case Aim::Barrel: box("ExplosiveBarrel", 20); break;
        case Aim::Rock: box("Rock", 20); break;
        case Aim::ForbiddenAnimal: deer("Doe", 20, "Not Flesh"); break;
        case Aim::DeerOutOfReach: deer("STAG 1", 51); break;
        case Aim::Nothing: break;
    }
    // Fire held from before must be let go when the ray meets nothing it may shoot.
    input->fireHold = !c.holds;
    world.frames(1);
    EXPECT_EQ(input->fireHold, c.holds);
    EXPECT_EQ(hitMarkerShown(), c.holds);
    EXPECT_EQ(crosshairShown(), !c.holds);
    EXPECT_EQ(input->CurrentWeapon->name(), "Pickup_M1911") << "the weapon in hand reports itself";
}

INSTANTIATE_TEST_SUITE_P(Targets, AimRayTest,
                         ::testing::Values(AimCase{"a deer's head box", Aim::DeerHead, true},
                                           AimCase{"a deer's body", Aim::DeerBody, true},
                                           AimCase{"an explosive barrel", Aim::Barrel, true},
                                           AimCase{"a rock", Aim::Rock, false},
                                           AimCase{"Not Flesh outside level 6", Aim::ForbiddenAnimal, false},
                                           AimCase{"a deer past the pistol's 50 m", Aim::DeerOutOfReach, false},
                                           AimCase{"the open field", Aim::Nothing, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(AutomaticFiringTest, AimingAtADeerFiresThePistolWithoutAnyFireInput) {
    start(0);
    // Close enough that the pistol's spread keeps every bullet on the body.
    engine::Entity& stag = deer("STAG 1", 8, "Flesh", 100);
    const int clip = inHand().bulletsLeft;
    world.seconds(1);
    EXPECT_LT(inHand().bulletsLeft, clip);
    EXPECT_LE(stag.getComponent<CharacterDamage>()->hitPoints, 0);
    EXPECT_EQ(p->PlayerCoins, 10);
}

TEST_F(AutomaticFiringTest, TheSniperReachesFarther) {
    start(0, "Sniper");
    deer("STAG 1", 390);
    world.frames(1);
    EXPECT_TRUE(input->fireHold);
}

TEST_F(AutomaticFiringTest, TheRayLeavesFireAloneWhenOffAndForTheBowAndTheGrenade) {
    start(0);
    deer("STAG 1", 20);
    engine::Entity& bow = world.rt.createEntity("Pickup_Bow");
    engine::Entity& grenade = world.rt.createEntity("Pickup_Grenade");
    struct Case {
        const char* what;
        bool automatic;
        engine::Entity* pickup;
    };
    engine::Entity* pistol = inHand().weaponDropObj.get();
    const Case cases[] = {{"off", false, pistol}, {"bow", true, &bow}, {"grenade", true, &grenade}};
    for (const Case& c : cases) {
        input->AutomaticFiring = c.automatic;
        inHand().weaponDropObj = c.pickup;
        input->fireHold = false;
        inHand().WeaponAutomaticallyFiringRaycast();
        EXPECT_FALSE(input->fireHold) << c.what;
    }
}

TEST_F(AutomaticFiringTest, InLevel6AForbiddenAnimalUnderTheAimLosesOnlyWhileFiring) {
    start(6);
    engine::Entity& doe = deer("Doe", 30, "Not Flesh");
    world.frames(1);
    EXPECT_FALSE(input->fireHold) << "aiming at it alone does not fire";
    EXPECT_TRUE(hitMarkerShown());
    world.seconds(3);
    EXPECT_FALSE(lost());

    // Sweep the aim from a deer onto it: the weapon keeps firing and the level is lost.
    engine::Entity& stag = deer("STAG 1", 15);
    world.frames(1);
    ASSERT_TRUE(input->fireHold);
    stag.setActive(false);
    world.frames(1);
    EXPECT_TRUE(input->fireHold) << "fire is not let go on it";
    world.seconds(1.9f);
    EXPECT_FALSE(lost());
    world.seconds(0.2f);
    EXPECT_TRUE(lost());
    EXPECT_TRUE(doe.activeSelf());
}

class Level3StartleTest : public gametest::FiringFixture, public ::testing::WithParamInterface<float> {};

TEST_P(Level3StartleTest, TheFirstShotAtANearDeerStartlesTheFirstFiveStagsOnce) {
    const float distance = GetParam();
    const bool near = distance < 70;
    start(3);
    DearControllerScript& first = *deer("STAG 1", 20).getComponent<DearControllerScript>();
    first.distancecalculator = distance;
    first.idle = true;
    DearControllerScript& two = deerAside("STAG 2", 300);
    DearControllerScript& five = deerAside("STAG 5", 300);
    DearControllerScript& six = deerAside("STAG 6", 300);  // STAG 3 and 4 are gone
    world.frames(1);
    for (DearControllerScript* d : {&first, &two, &five}) EXPECT_EQ(startled(*d), near) << d->entity().name();
    EXPECT_FALSE(startled(six));
    EXPECT_EQ(setUp->LevelNo, near ? 1 : 3);
    EXPECT_TRUE(input->fireHold);

    // Once spent, the rule stays quiet for the rest of the level.
    two.idle = true;
    two.run = false;
    world.frames(1);
    EXPECT_FALSE(startled(two));
}

// A deer at exactly 70 m is not near.
INSTANTIATE_TEST_SUITE_P(Distances, Level3StartleTest, ::testing::Values(69.9f, 70.0f));
