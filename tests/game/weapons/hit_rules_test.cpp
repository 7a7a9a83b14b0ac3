// What a bullet hit does by the layer it strikes, and the automatic-firing toggle.
#include <gtest/gtest.h>

#include "game/weapons/firing_fixture.h"
#include "game/weapons/weapon_table.h"
#include "test_names.h"

using engine::Prefs;

namespace {

// The sniper fires by hand with no spread, so every shot lands where the eye looks.
class HitRulesTest : public gametest::FiringFixture {
  protected:
    // Saves 0 as the firing choice, so the aim ray does not shoot at the targets before the test
    // presses Fire.
    void startWithSniper(int level) { start(level, "Sniper", 0); }
    void shoot() {
        holdFire(true);
        world.frames(2);
        holdFire(false);
        world.frames(1);
    }
    // Counts the active children of "PlayMode". The fixture's template picture is among them but
    // inactive, so the count is 0 until a headshot adds a visible copy.
    int headshotsShown() {
        int n = 0;
        for (engine::Transform* t : world.rt.findWithTag("PlayMode")->transform().children())
            n += t->entity().activeSelf();
        return n;
    }
};

}  // namespace

// `withHitPoints` picks the target: a full deer, or a bare box on the same layer without
// CharacterDamage.
struct AnimalHitCase {
    int level;
    bool withHitPoints;
    bool loses;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const AnimalHitCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.withHitPoints ? ", with hit points" : ", without hit points");
}

class AnimalLayerHitTest : public HitRulesTest, public ::testing::WithParamInterface<AnimalHitCase> {};

TEST_P(AnimalLayerHitTest, InLevel4AnyHitOnTheAnimalLayerLosesAtOnce) {
    const AnimalHitCase c = GetParam();
    startWithSniper(c.level);
    if (c.withHitPoints) {
        deer("STAG 1", 20);
    } else {
        // Layer 13 is the one deer() gives its root, so only the missing hit points differ.
        box("Carcass", 20, "Untagged", 13);
    }
    // Fire is held here instead of calling shoot(), so the loss is checked on the very frame of
    // the shot and a delayed one would fail.
    holdFire(true);
    world.frames(1);  // the press is read
    world.frames(1);  // the shot
    EXPECT_EQ(lost(), c.loses);
}

INSTANTIATE_TEST_SUITE_P(Levels, AnimalLayerHitTest,
                         ::testing::Values(AnimalHitCase{4, true, true}, AnimalHitCase{4, false, true},
                                           AnimalHitCase{0, true, false}),
                         testnames::PrintedName());

TEST_F(HitRulesTest, AHeadshotKillsWithOneHitShowsThePictureAndTakesTheHeadMarker) {
    startWithSniper(0);
    engine::Entity& stag = deer("STAG 1", 25, "Flesh", 500, true);
    // The hit destroys the marker, and a handle then tests false where the raw headMarker pointer
    // would dangle.
    engine::Handle<engine::Entity> marker = headMarker;
    shoot();
    EXPECT_LE(stag.getComponent<CharacterDamage>()->hitPoints, 0);
    EXPECT_EQ(p->PlayerCoins, 10);
    EXPECT_FALSE(stag.getComponent<engine::BoxCollider>()->enabled()) << "the body takes no more shots";
    EXPECT_FALSE(marker);
    // The tolerance covers the frames that shoot() runs after the bullet lands.
    EXPECT_NEAR(p->hitTime, world.rt.time().time, 0.1);
    ASSERT_EQ(headshotsShown(), 1);
    // The copy is added behind the template, so it is the last child. It must keep the template's
    // local position under its new parent.
    engine::Transform* picture = world.rt.findWithTag("PlayMode")->transform().children().back();
    EXPECT_EQ(picture->localPosition(), (engine::Vector3{0, 140, 0}));
    // Together with the next wait this brackets the picture's life: still shown 0.6 seconds after
    // the shot, gone by 0.9.
    world.seconds(0.6f);
    EXPECT_EQ(headshotsShown(), 1);
    world.seconds(0.3f);
    EXPECT_EQ(headshotsShown(), 0);
}

TEST_F(HitRulesTest, AHeadBoxWithoutHitPointsOnItsRootIsNoHeadshot) {
    startWithSniper(0);
    // Layer 15 is the head layer, but this box is its own root and has no CharacterDamage, so the
    // layer alone must not count as a headshot.
    box("Antlers On A Post", 20, "Untagged", 15);
    shoot();
    EXPECT_EQ(headshotsShown(), 0);
    EXPECT_TRUE(headMarker->activeSelf());
}

TEST_F(HitRulesTest, Layer16HurtsThePlayerOnlyWhenItsRootHasHitPoints) {
    startWithSniper(0);
    engine::Entity& bare = box("Bare", 20, "Untagged", 16);
    const float full = p->hitPoints;
    shoot();
    EXPECT_EQ(p->hitPoints, full);
    // Both boxes stand at the same place, so the first has to go before the ray can meet the
    // second.
    bare.setActive(false);
    engine::Entity& charged = box("Charged", 20, "Untagged", 16);
    charged.addComponent<CharacterDamage>();
    world.seconds(1.5f);  // the sniper's next round
    shoot();
    // The hit costs the player about 1000 points, with one point of slack: from 1000, at most 1
    // may remain.
    EXPECT_LE(p->hitPoints, full - 1000 + 1);
}

// --- the automatic-firing toggle -----------------------------------------------------------

TEST_F(HitRulesTest, SwitchingAutomaticFiringOnTunesTheSniperOrPistolInHandOnly) {
    startWithSniper(0);
    ASSERT_FALSE(input->AutomaticFiring) << "the saved choice was restored";
    EXPECT_TRUE(fireButton->activeSelf());
    EXPECT_FALSE(p->AutomaticFiringToggle->isOn());
    WeaponBehavior& sniper = weapon(5);
    WeaponBehavior& pistol = weapon(0);
    // Read before the toggle moves, so the later comparison shows that the pistol was not tuned
    // while the sniper was in hand.
    const float pistolRate = pistol.fireRate;

    // setIsOn reaches the player through onValueChanged, which calls AutomaticFiringToggleFunc.
    // That saves the choice, sets the input flag and hides the fire button.
    p->AutomaticFiringToggle->setIsOn(true);
    EXPECT_EQ(Prefs::getInt("AutomaticFiringbool"), 1);
    EXPECT_TRUE(input->AutomaticFiring);
    EXPECT_FALSE(fireButton->activeSelf());
    EXPECT_FLOAT_EQ(sniper.fireRate, 1.5f);
    EXPECT_FLOAT_EQ(pistol.fireRate, pistolRate) << "a pistol taken up later keeps its own figures";

    p->AutomaticFiringToggle->setIsOn(false);
    EXPECT_EQ(Prefs::getInt("AutomaticFiringbool"), 0);
    EXPECT_FALSE(input->AutomaticFiring);
    EXPECT_TRUE(fireButton->activeSelf());
    EXPECT_FLOAT_EQ(sniper.fireRate, 1.5f) << "the tuning stays";

    // The pistol must be up before the toggle goes on, because only the weapon in hand is tuned.
    take(0);
    p->AutomaticFiringToggle->setIsOn(true);
    EXPECT_FALSE(pistol.semiAuto);
    EXPECT_FALSE(pistol.burstFire);
    EXPECT_TRUE(pistol.fireModeSelectable);
    EXPECT_TRUE(pistol.burstAndAuto);
    EXPECT_FLOAT_EQ(pistol.fireRate, 0.2f);
    take(1);
    const WeaponBehavior& shotgun = weapon(1);
    // The toggle is already on from the pistol, so it has to go off first for switching on to be a
    // change with the shotgun in hand.
    p->AutomaticFiringToggle->setIsOn(false);
    p->AutomaticFiringToggle->setIsOn(true);
    // Compared with the catalogue's own figure, since the shotgun must come through the switch
    // untuned.
    EXPECT_FLOAT_EQ(shotgun.fireRate, WeaponCatalogue::at(1).combat.fireRate);
    EXPECT_TRUE(shotgun.semiAuto);
}

struct SavedChoiceCase {
    int saved;  // -1: never saved
    bool on;
};
void PrintTo(const SavedChoiceCase& c, std::ostream* os) {
    *os << (c.saved < 0 ? std::string("nothing saved") : "saved " + std::to_string(c.saved));
}

class SavedChoiceTest : public HitRulesTest, public ::testing::WithParamInterface<SavedChoiceCase> {};

TEST_P(SavedChoiceTest, IsRestoredASecondIntoTheLevel) {
    const SavedChoiceCase c = GetParam();
    // start runs 1.2 seconds, which is past the restore at one second, so the checks see its
    // result.
    start(0, "M1911", c.saved);
    EXPECT_EQ(input->AutomaticFiring, c.on);
    EXPECT_EQ(p->AutomaticFiringToggle->isOn(), c.on);
    EXPECT_EQ(fireButton->activeSelf(), !c.on);
    // The restore also writes the choice back: a saved 7 reads as 0 afterwards, and nothing saved
    // reads as 1.
    EXPECT_EQ(Prefs::getInt("AutomaticFiringbool"), c.on ? 1 : 0);
    EXPECT_EQ(inHand().semiAuto, !c.on) << "the pistol in hand is tuned only when it comes on";
}

// Only 1 is on; any other saved number is off.
INSTANTIATE_TEST_SUITE_P(Saved, SavedChoiceTest,
                         ::testing::Values(SavedChoiceCase{-1, true}, SavedChoiceCase{1, true},
                                           SavedChoiceCase{0, false}, SavedChoiceCase{7, false}),
                         testnames::PrintedName());
