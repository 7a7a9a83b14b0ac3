// The aim ray of automatic firing and the level rules tied to it.
#include <gtest/gtest.h>

#include "game/weapons/firing_fixture.h"
#include "test_names.h"

using engine::Prefs;

namespace {

// With no choice saved, start(0) leaves automatic firing on, so a test using this class gets shots
// as soon as a target meets the aim ray. Tests that want fire by hand pass 0 as the third
// argument.
class AutomaticFiringTest : public gametest::FiringFixture {};

}  // namespace

enum class Aim { DeerHead, DeerBody, DeadDeer, Barrel, Rock, ForbiddenAnimal, DeerOutOfReach, Nothing };
// `holds` is the expected state of held fire and also of the hit marker; the crosshair is expected
// to be the opposite.
struct AimCase {
    const char* what;
    Aim aim;
    bool holds;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.what;
}

class AimRayTest : public gametest::FiringFixture, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimRayTest, HoldsFireOnADeerOrABarrelAndLetsGoOnAnythingElse) {
    const AimCase& c = GetParam();
    start(0);
    switch (c.aim) {
        case Aim::DeerHead:
            // The last argument lowers the root to 1.6 m under the eye. The head box is then
            // centred on the ray, and the body's top, 1.4 m above the root, stays 0.2 m below it,
            // so the ray can meet nothing but the head.
            deer("STAG 1", 20, "Flesh", 1e6f, true);
            break;
        case Aim::DeerBody:
            deer("STAG 1", 20);
            break;
        case Aim::DeadDeer:
            // Zero hit points with the "Flesh" tag kept: the tag alone must not be enough to hold
            // fire.
            deer("STAG 1", 20, "Flesh", 0);
            break;
        case Aim::Barrel:
            // Barrel and rock are the same untagged cube on layer 0, so the name is what makes one
            // a target and the other not.
            box("ExplosiveBarrel", 20);
            break;
        case Aim::Rock:
            box("Rock", 20);
            break;
        case Aim::ForbiddenAnimal:
            deer("Doe", 20, "Not Flesh");
            break;
        case Aim::DeerOutOfReach:
            // The distance is measured to the near face of the body, so the ray would have to
            // travel the full 51 m to touch it.
            deer("STAG 1", 51);
            break;
        case Aim::Nothing:
            break;
    }
    // Fire held from before must be let go when the ray meets nothing it may shoot.
    input->fireHold = !c.holds;
    // One frame is enough for the ray to overwrite the opposite value set above; without that
    // preset, a ray that did nothing would pass the cases expecting false.
    world.frames(1);
    EXPECT_EQ(input->fireHold, c.holds);
    EXPECT_EQ(hitMarkerShown(), c.holds);
    EXPECT_EQ(crosshairShown(), !c.holds);
    EXPECT_EQ(input->CurrentWeapon->name(), "Pickup_M1911") << "the weapon in hand reports itself";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AimRayTest,
    ::testing::Values(AimCase{"a deer's head box", Aim::DeerHead, true},
                      AimCase{"a deer's body", Aim::DeerBody, true},
                      AimCase{"a killed deer, still tagged", Aim::DeadDeer, false},
                      AimCase{"an explosive barrel", Aim::Barrel, true}, AimCase{"a rock", Aim::Rock, false},
                      AimCase{"Not Flesh outside level 6", Aim::ForbiddenAnimal, false},
                      AimCase{"a deer past the pistol's 50 m", Aim::DeerOutOfReach, false},
                      AimCase{"the open field", Aim::Nothing, false}),
    testnames::PrintedName());

// The stag has 100 hit points instead of the fixture's million, so one second of fire can kill it.
// The 10 coins show that the kill was paid once.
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

TEST_F(AutomaticFiringTest, FiringStopsAtTheKillAndSparesTheMagazine) {
    start(0);
    engine::Entity& stag = deer("STAG 1", 8, "Flesh", 100);
    const auto& damage = *stag.getComponent<CharacterDamage>();
    // The cap of 120 frames turns a stag that never dies into a failed assertion below instead of
    // an endless loop.
    for (int frame = 0; frame < 120 && damage.hitPoints > 0; ++frame) world.frames(1);
    ASSERT_LE(damage.hitPoints, 0);
    world.frames(1);  // the shot of the killing frame's trigger
    const int afterKill = inHand().bulletsLeft;
    world.seconds(2);
    EXPECT_EQ(inHand().bulletsLeft, afterKill) << "no more shots into the carcass";
    EXPECT_FALSE(input->fireHold);
    // Rules out the easy explanation for the silence: the body has not been removed, so the aim
    // still has something in front of it.
    EXPECT_TRUE(stag.activeInHierarchy()) << "the carcass is still there to be shot";
}

TEST_F(AutomaticFiringTest, AShotFiredWhileWalkingForwardHitsTheDeerAhead) {
    // The final 0 saves automatic firing as off, so the shot comes from the button press and not
    // from the aim ray.
    start(0, "M1911", 0);
    // Walking, the camera trails the body, and the lean ball under the eye sits across its rays.
    world.input->virtualInput().setAxis("Vertical", 1);
    world.seconds(0.5f);
    // The stag's body 20 m out along the view as it is now.
    engine::Entity& stag = deer("STAG 1", 20);
    const engine::Transform& cam = rig.camera->transform();
    // deer() places the stag from the eye position recorded in start(), which is out of date after
    // half a second of walking. It is moved onto the camera's present line of sight, and the 1.1 m
    // drop brings the body's centre, not the root, onto that line.
    stag.transform().setPosition(cam.position() + cam.forward() * 20 - engine::Vector3{0, 1.1f, 0});
    const auto& damage = *stag.getComponent<CharacterDamage>();
    const float full = damage.hitPoints;
    const int clip = inHand().bulletsLeft;
    holdFire(true);
    world.frames(2);
    holdFire(false);
    world.frames(2);
    world.input->virtualInput().setAxis("Vertical", 0);
    // Checked first so that a shot never fired is not mistaken for one that missed.
    ASSERT_LT(inHand().bulletsLeft, clip) << "a shot left";
    EXPECT_LT(damage.hitPoints, full) << "it reached the deer";
}

TEST_F(AutomaticFiringTest, TheSniperReachesFarther) {
    start(0, "Sniper");
    deer("STAG 1", 390);
    world.frames(1);
    EXPECT_TRUE(input->fireHold);
}

// The ray method is called directly with no frame run, so nothing else can touch fireHold between
// its reset and the check. A live deer stays in front throughout, which would hold fire for the
// pistol with automatic firing on.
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
    // Kept because the loop swaps the weapon's drop object, and the "off" case needs the real
    // pistol so that the switch is the one thing holding fire back.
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
    // The default million hit points keep the doe alive under fire. That matters because in this
    // level a hit on a dead forbidden animal also loses, which would hide the rule tested here.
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
    // The stag at 15 m was blocking the ray; once it is inactive the same ray runs on to the doe
    // at 30 m while fire is still held.
    stag.setActive(false);
    world.frames(1);
    EXPECT_TRUE(input->fireHold) << "fire is not let go on it";
    // The two waits bracket a delay of about two seconds: no loss after 1.9 s, a loss by 2.1 s.
    world.seconds(1.9f);
    EXPECT_FALSE(lost());
    world.seconds(0.2f);
    EXPECT_TRUE(lost());
    EXPECT_TRUE(doe.activeSelf());
}

class Level3StartleTest : public gametest::FiringFixture, public ::testing::WithParamInterface<float> {};

// The stag under the aim stands 20 m away in the scene, but the rule reads the distance set
// through its probe. The ray therefore hits in both cases and 69.9 against 70 is the sole
// difference.
TEST_P(Level3StartleTest, TheFirstShotAtANearDeerStartlesTheFirstFiveStagsOnce) {
    const float distance = GetParam();
    const bool near = distance < 70;
    start(3);
    DearControllerScript& first = *deer("STAG 1", 20).getComponent<DearControllerScript>();
    setDistance(first, distance);
    first.idle = true;
    // Put at 300 m to show that the aimed deer's distance decides, not that of the stags being
    // startled.
    DearControllerScript& two = deerAside("STAG 2", 300);
    DearControllerScript& five = deerAside("STAG 5", 300);
    DearControllerScript& six = deerAside("STAG 6", 300);  // STAG 3 and 4 are gone
    world.frames(1);
    // The aimed stag is shot in the same frame and answers the hit instead.
    for (DearControllerScript* d : {&two, &five}) EXPECT_EQ(startled(*d), near) << d->entity().name();
    EXPECT_FALSE(startled(six));
    // Moving the level number from 3 to 1 is how the rule is spent; at 70 m it stays 3 because the
    // rule never ran.
    EXPECT_EQ(setUp->LevelNo, near ? 1 : 3);
    EXPECT_TRUE(input->fireHold);

    // Once spent, the rule stays quiet for the rest of the level.
    two.idle = true;
    two.run = false;
    world.frames(1);
    EXPECT_FALSE(startled(two));
}

// A deer at exactly 70 m is not near.
INSTANTIATE_TEST_SUITE_P(Distances, Level3StartleTest, ::testing::Values(69.9f, 70.0f),
                         testnames::PrintedName());

// --- fire by hand --------------------------------------------------------------------------

namespace {

class ManualFireTest : public gametest::FiringFixture {
  protected:
    void startByHand(int level) { start(level, "M1911", 0); }
    // Two frames down and two frames up, so that a second call counts as a new press and not as
    // the same one continued.
    void pressFire() {
        holdFire(true);
        world.frames(2);
        holdFire(false);
        world.frames(2);
    }
};

struct StagCase {
    int level;
    int stags;  // "STAG 1" up to this many are startled when near
};
void PrintTo(const StagCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class NearStagsTest : public ManualFireTest, public ::testing::WithParamInterface<StagCase> {};

}  // namespace

TEST_P(NearStagsTest, AShotByHandStartlesEachNearStagOfTheLevel) {
    const StagCase c = GetParam();
    startByHand(c.level);
    ASSERT_FALSE(input->AutomaticFiring);
    std::vector<DearControllerScript*> stags;
    for (int i = 1; i <= 8; ++i) {
        // The gap checks that a missing stag does not stop the search: STAG 4 and those after it
        // must still be reached.
        if (i == 3) continue;  // killed and gone
        // STAG 2 stands at exactly 70 m: not near.
        stags.push_back(&deerAside("STAG " + std::to_string(i), i == 2 ? 70.0f : 69.9f));
    }
    holdFire(true);
    world.frames(2);
    for (DearControllerScript* d : stags) {
        // Drops the five characters of "STAG ", so "STAG 4" gives 4. At level 8 the limit is 5, so
        // 1, 4 and 5 are startled, 2 is too far and 6 to 8 are past the limit.
        const int n = std::stoi(d->entity().name().substr(5));
        EXPECT_EQ(startled(*d), n <= c.stags && n != 2) << d->entity().name();
    }
    // A stag coming within 70 while fire is still held is startled then.
    setDistance(*stags[0], 69);
    // Put back to grazing so that a second startle can be seen; the button has been down since
    // before the first check.
    stags[0]->idle = true;
    stags[0]->run = false;
    world.frames(1);
    EXPECT_EQ(startled(*stags[0]), c.stags > 0);
    EXPECT_EQ(setUp->LevelNo, c.level) << "these rules hold for the whole level";
}

INSTANTIATE_TEST_SUITE_P(Levels, NearStagsTest,
                         ::testing::Values(StagCase{8, 5}, StagCase{9, 7}, StagCase{0, 0}),
                         testnames::PrintedName());

TEST_F(ManualFireTest, InLevel7AShotNearTheFirstDeerStartlesTheHerdThenCalmsItTenSecondsLater) {
    startByHand(7);
    DearControllerScript& first = deerAside("Doe", 50);
    DearControllerScript& far = deerAside("STAG 4", 300);
    DearControllerScript& forbidden = deerAside("Fawn", 10, "Not Flesh");
    pressFire();
    EXPECT_TRUE(startled(first));
    EXPECT_TRUE(startled(far)) << "the whole herd, near or not";
    EXPECT_FALSE(startled(forbidden));
    EXPECT_EQ(setUp->LevelNo, 1);
    // `idle` is set so that a second startle would show by clearing it, while `run` stays on so
    // that the calming can be seen to end it.
    far.run = true;
    far.idle = true;
    pressFire();
    EXPECT_TRUE(far.idle) << "once a level";
    // The two presses have already used eight frames of the ten seconds, so 9.8 s more ends just
    // short of the calming and the next 0.3 s passes it.
    world.seconds(9.8f);
    EXPECT_TRUE(first.run);
    world.seconds(0.3f);
    EXPECT_FALSE(first.run);
    EXPECT_TRUE(first.walk);
    EXPECT_FALSE(far.run);
}

TEST_F(ManualFireTest, InLevel7ADeerAtExactly70OrAutomaticFiringStartlesNothing) {
    startByHand(7);
    DearControllerScript& first = deerAside("Doe", 70);
    pressFire();
    EXPECT_FALSE(startled(first));
    EXPECT_EQ(setUp->LevelNo, 7);

    // Well within 70 m now, so automatic firing is what keeps the herd quiet.
    setDistance(first, 10);
    input->AutomaticFiring = true;  // the press is not handled by hand
    pressFire();
    EXPECT_FALSE(startled(first));
    EXPECT_EQ(setUp->LevelNo, 7);
}

// The level's startle rule belongs to the automatic aim ray, so a stag at 10 m ignores a shot by
// hand and the rule is not spent.
TEST_F(ManualFireTest, InLevel3NoStagIsStartledByHand) {
    startByHand(3);
    DearControllerScript& stag = deerAside("STAG 1", 10);
    pressFire();
    EXPECT_FALSE(startled(stag));
    EXPECT_EQ(setUp->LevelNo, 3);
}

TEST_F(ManualFireTest, InLevel6APlayerTaggedNotFleshWhoFiresLosesTwoAndAHalfSecondsLater) {
    startByHand(6);
    pressFire();
    world.seconds(3);
    EXPECT_FALSE(lost()) << "the player's own tag is not the forbidden one";
    // The rule reads the tag of the player, not of an animal: the same press that did nothing
    // above now starts the countdown to the loss.
    rig.player->setTag("Not Flesh");
    pressFire();
    world.seconds(2.3f);
    EXPECT_FALSE(lost());
    world.seconds(0.3f);
    EXPECT_TRUE(lost());
}
