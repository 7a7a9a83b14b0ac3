// The in-game vault on the scene's player rig: a choice is saved at once and taken into the
// hand only by play.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/player_fixture.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_table.h"

using engine::Prefs;

namespace {

// Each test calls start() itself, because the saved name has to be in the store before the rig is
// built.
class InGameVaultTest : public gametest::PlayerFixture {
  protected:
    // Stores the name first, builds the rig, then attaches two inactive panels and seven grey
    // buttons before any frame of the following second runs. That second lets the switch to the
    // saved weapon finish, so tests begin with a settled hand.
    void start(const std::string& saved) {
        Prefs::setString("CurrentWeapon", saved);
        build(0);
        p->VaultPanel = &panel("Vault Panel");
        p->UnEquipedPanel = &panel("UnEquiped Panel");
        for (int slot = 0; slot < 7; ++slot) {
            engine::Entity& b = world.rt.createEntity("Equip");
            b.addComponentWith<engine::Image>([](engine::Image& i) { i.color = {0.2f, 0.2f, 0.2f, 1}; });
            p->EquipeButtons.emplace_back(&b);
        }
        weapons = rig.weaponObj->getComponent<PlayerWeapons>();
        world.seconds(1);
    }
    engine::Entity& panel(const std::string& name) {
        engine::Entity& e = world.rt.createEntity(name);
        e.setActive(false);
        return e;
    }
    engine::Color colour(int slot) const {
        return p->EquipeButtons[static_cast<size_t>(slot)]->getComponent<engine::Image>()->color;
    }

    PlayerWeapons* weapons = nullptr;
};

}  // namespace

TEST_F(InGameVaultTest, AChoiceIsSavedAtOnceAndTakenIntoTheHandOnPlay) {
    start("M1911");
    ASSERT_EQ(weapons->currentWeapon, 0);

    p->VaultFunc();
    EXPECT_TRUE(p->VaultPanel->activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 0);

    p->EquipedWeaponsFunc(3);
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "AK47") << "saved before play";
    EXPECT_TRUE(colour(3) == PlayerWeapons::kEquipHighlight);
    for (int slot : {0, 1, 2, 4, 5, 6}) EXPECT_TRUE(colour(slot) == PlayerWeapons::kEquipNormal) << slot;
    // The vault has set the time scale to 0, so frames pass here but game time does not.
    world.seconds(1);
    EXPECT_EQ(weapons->currentWeapon, 0) << "the hand waits for play";

    // Emptied beforehand, so a full count after play can only come from the refill.
    weapons->weaponBehaviors[WeaponCatalogue::kGrenadeSlot]->ammo = 0;
    p->VaultPlayFunc("");
    EXPECT_FALSE(p->VaultPanel->activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 1);
    // The chosen index changes within the call; the weapon in the hand follows once the switch has
    // had its time.
    EXPECT_EQ(weapons->WeaponIndex, 3);
    EXPECT_EQ(weapons->weaponBehaviors[WeaponCatalogue::kGrenadeSlot]->ammo, weapons->weaponBehaviors[WeaponCatalogue::kGrenadeSlot]->maxAmmo)
        << "play refills every weapon";
    world.seconds(1);
    EXPECT_EQ(weapons->currentWeapon, 3);
}

// A store the menu never started (nothing saved) reads as a name of no slot.
class UnknownSavedWeapon : public InGameVaultTest, public ::testing::WithParamInterface<const char*> {};

// A name that matches no slot falls back to slot 1, not to slot 0, and no button is highlighted
// for it, slot 1 included.
TEST_P(UnknownSavedWeapon, TakesTheSecondSlotAndHighlightsNothing) {
    start(GetParam());
    EXPECT_EQ(weapons->WeaponIndex, 1);
    EXPECT_EQ(weapons->currentWeapon, 1);
    for (int slot = 0; slot < 7; ++slot) EXPECT_FALSE(colour(slot) == PlayerWeapons::kEquipHighlight) << slot;
}

INSTANTIATE_TEST_SUITE_P(NameOfNoSlotOrNothingSaved, UnknownSavedWeapon, ::testing::Values("Crossbow", ""));

// Trying a weapon that is not owned leaves the saved choice alone. Going back closes the dialog
// only: the vault under it stays open and the game stays paused.
TEST_F(InGameVaultTest, AWeaponNotOwnedOpensTheDialogAndBackClosesIt) {
    start("M1911");
    p->VaultFunc();
    p->UnEquipedWeaponsFunc(4);
    EXPECT_TRUE(p->UnEquipedPanel->activeSelf());
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "M1911");
    p->UnEquipedPanelVaultPanelBackFunc();
    EXPECT_FALSE(p->UnEquipedPanel->activeSelf());
    EXPECT_TRUE(p->VaultPanel->activeSelf());
    EXPECT_EQ(world.rt.time().timeScale, 0);
}
