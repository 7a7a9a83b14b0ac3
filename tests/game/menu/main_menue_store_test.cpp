// The weapon store and the menu's vault.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/number_format.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/weapon_catalogue.h"
#include "game/menu/purchase_notice.h"
#include "game/menu/weapons_rotation.h"
#include "tests/game/menu/menu_fixture.h"

using engine::Prefs;

namespace {

// The menu started with a balance, on the store.
class StoreTest : public ::testing::Test {
  protected:
    // The balance is saved before the start because the menu takes its Coins from there as it
    // starts. A test that needs owned weapons must save their flags before this call for the same
    // reason. The returned reference is good until the scene is loaded again.
    MainMenue& open(int coins) {
        Prefs::setInt("PlayerCoins", coins);
        MainMenue& m = f.start();
        m.StorePanelFunc(1);
        return m;
    }
    // Moves the display to a slot with the next arrow, as a player does.
    void turnTo(int slot) {
        while (f.menu().WeaponIndex != slot) f.menu().StoreBuyingFunc(1);
    }
    // The names of the models shown on the turntable.
    std::set<std::string> modelsShown() {
        std::set<std::string> out;
        for (const auto& model : f.menu().WeaponsArray) {
            if (model->activeSelf()) out.insert(model->name());
        }
        return out;
    }
    // Reads the mark kept on the model itself, which is separate from the saved flag under the
    // weapon's name. The two can differ within one visit, as after a reset.
    bool bought(int slot) {
        return f.menu().WeaponsArray[static_cast<size_t>(slot)]->getComponent<WeaponsRotation>()->Buy;
    }

    // GoogleTest builds a new test object for every test, so the preferences are cleared before
    // each test body. What a body saves is therefore what its menu starts with.
    MenuFixture f;
};

// One purchase attempt: the slot to turn to, the balance at the start and whether the buy goes
// through. The name becomes part of the test's name, so it must be unique and hold no spaces.
struct BuyCase {
    const char* name;
    int slot;
    int coins;
    bool buys;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name << ": slot " << c.slot << " with " << c.coins << " coins";
}

// StoreTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BuyTest : public StoreTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, BuysWhenTheBalanceCoversThePriceAndOtherwiseShowsTheDialog) {
    const BuyCase& c = GetParam();
    MainMenue& m = open(c.coins);
    turnTo(c.slot);
    const int price = WeaponCatalogue::at(c.slot).store.price;
    const std::string name(WeaponCatalogue::at(c.slot).name);
    ASSERT_TRUE(m.Lock[static_cast<size_t>(c.slot)]->activeSelf());
    ASSERT_TRUE(m.BuyButton->activeSelf());
    EXPECT_EQ(f.clicksDuring([&] { ASSERT_TRUE(f.press("StorePanel/Buy Button")); }), 1);

    // A buy takes exactly the price: 1000 coins less 300 for slot 1 leaves 700. A refused one
    // leaves the balance whole, so 299 stays 299.
    const int left = c.buys ? c.coins - price : c.coins;
    // The saved flag for ownership uses the weapon's catalogue name as its key. The lines below
    // check that the running balance, the saved balance, the label and the model's mark agree with
    // it.
    EXPECT_EQ(Prefs::getInt(name), c.buys ? 1 : 0);
    EXPECT_EQ(m.Coins, left);
    EXPECT_EQ(Prefs::getInt("PlayerCoins"), left);
    EXPECT_EQ(m.CoinsText[0]->text, std::to_string(left));
    EXPECT_EQ(bought(c.slot), c.buys);
    EXPECT_EQ(m.UnEquipeButtons[static_cast<size_t>(c.slot)]->activeSelf(), !c.buys);
    EXPECT_EQ(m.Lock[static_cast<size_t>(c.slot)]->activeSelf(), !c.buys);
    EXPECT_EQ(m.BuyButton->activeSelf(), !c.buys);
    EXPECT_EQ(f.shown(&MainMenue::DonotEnoughCoinsPanel), !c.buys);
    // Neither outcome turns the display: the same single model stays on the turntable.
    EXPECT_EQ(modelsShown(), std::set<std::string>{name});
}

// Exact and Short sit on both sides of slot 1's price of 300: a balance equal to the price buys
// and leaves 0, one coin less is refused.
INSTANTIATE_TEST_SUITE_P(Balances, BuyTest,
                         ::testing::Values(BuyCase{"Exact", 1, 300, true}, BuyCase{"Short", 1, 299, false},
                                           BuyCase{"Covered", 1, 1000, true},
                                           BuyCase{"SniperExact", 5, 2500, true},
                                           BuyCase{"GrenadeShort", 6, 799, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, BuyingAnOwnedWeaponDoesNothingWhenCoveredAndShowsTheDialogWhenShort) {
    Prefs::setInt("MP5", 1);
    MainMenue& m = open(700);
    turnTo(2);
    EXPECT_FALSE(m.BuyButton->activeSelf());
    // Called directly because the buy button is hidden for an owned weapon, so a press could not
    // reach this step.
    m.StoreBuyingFunc(3);
    EXPECT_EQ(m.Coins, 700);
    EXPECT_FALSE(f.shown(&MainMenue::DonotEnoughCoinsPanel));
    // Changes the running menu's balance without touching the saved one. 599 is below the price,
    // and the dialog then appears even though the weapon is owned: owning it does not bypass the
    // balance check.
    m.Coins = 599;
    m.StoreBuyingFunc(3);
    EXPECT_EQ(m.Coins, 599);
    EXPECT_TRUE(f.shown(&MainMenue::DonotEnoughCoinsPanel));
    ASSERT_TRUE(f.press("DonotEnoughCoinsPanel/DonotEnoughCoinsPanel Box/Back Button"));
    EXPECT_FALSE(f.shown(&MainMenue::DonotEnoughCoinsPanel));
    EXPECT_TRUE(f.shown(&MainMenue::StorePanel));
}

TEST_F(StoreTest, NextAndPreviousWrapRoundTheSevenModelsShowingOneAtATime) {
    MainMenue& m = open(200);
    EXPECT_FLOAT_EQ(MainMenuScene::shownDamage(WeaponCatalogue::at(0)), 34) << "the pistol deals 34 a shot";
    EXPECT_FLOAT_EQ(MainMenuScene::shownDamage(WeaponCatalogue::at(WeaponCatalogue::kGrenadeSlot)), 200)
        << "a grenade's blast takes 200";
    const int last = WeaponCatalogue::kCount - 1;
    // Step 2 is the previous arrow and step 1 the next one. Going back from slot 0 lands on the
    // last slot, and one step forward returns to 0.
    m.StoreBuyingFunc(2);
    EXPECT_EQ(m.WeaponIndex, last);
    EXPECT_EQ(modelsShown(), std::set<std::string>{"Frag Grenade"});
    m.StoreBuyingFunc(1);
    EXPECT_EQ(m.WeaponIndex, 0);
    EXPECT_EQ(modelsShown(), std::set<std::string>{"M1911"});
    // One full round of next steps must end where it began, which fails if a slot is skipped or
    // counted twice.
    for (int i = 0; i < WeaponCatalogue::kCount; ++i) m.StoreBuyingFunc(1);
    EXPECT_EQ(m.WeaponIndex, 0);
    m.StoreBuyingFunc(9);  // not a store step: the display is refreshed and nothing moves
    EXPECT_EQ(m.WeaponIndex, 0);
    EXPECT_EQ(modelsShown(), std::set<std::string>{"M1911"});
}

TEST_F(StoreTest, TheDisplayShowsLockAndBuyOnlyForWeaponsNotOwnedAndTheFiguresOfTheWeapon) {
    Prefs::setInt("AK47", 1);
    MainMenue& m = open(200);
    for (int slot = 1; slot < WeaponCatalogue::kCount; ++slot) {
        m.StoreBuyingFunc(1);
        const WeaponEntry& w = WeaponCatalogue::at(slot);
        // Slot 3 is the AK47, whose flag was saved before the start.
        const bool owned = slot == 3;
        int locksShown = 0;
        // Adds up the locks of all slots, so a lock left showing from the slot before would make
        // the sum 2, or 1 on the owned weapon.
        for (const auto& lock : m.Lock) locksShown += lock->activeSelf();
        EXPECT_EQ(locksShown, owned ? 0 : 1) << w.name;
        EXPECT_EQ(m.Lock[static_cast<size_t>(slot)]->activeSelf(), !owned) << w.name;
        EXPECT_EQ(m.BuyButton->activeSelf(), !owned) << w.name;
        EXPECT_EQ(m.Damage->text, engine::NumberFormat::general(MainMenuScene::shownDamage(w)));
        EXPECT_GT(MainMenuScene::shownDamage(w), 0) << w.name << ": every weapon does harm";
        EXPECT_EQ(m.Speed->text, engine::NumberFormat::general(w.store.speed));
        EXPECT_EQ(m.Accuracy->text, engine::NumberFormat::general(w.store.accuracy));
        // The magazine figure is held to a two-digit range and not compared with the catalogue.
        // Text that is not a number makes std::stoi throw, which fails the test.
        const int magazine = std::stoi(m.Magazine->text);
        EXPECT_GE(magazine, 10);
        EXPECT_LE(magazine, 99);
    }
}

TEST_F(StoreTest, EquippingHighlightsOneButtonAndSavesTheWeaponAtOnce) {
    Prefs::setInt("Sniper", 1);
    MainMenue& m = f.start();
    ASSERT_TRUE(f.press("MainPanel/Play Button"));
    // This press succeeds because the Sniper's flag was saved before the start; on a weapon not
    // owned, the cover takes the touch.
    ASSERT_TRUE(f.press("VaultPanel/Sniper Button"));
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "Sniper");
    for (int slot = 0; slot < WeaponCatalogue::kCount; ++slot) {
        const engine::Color c =
            m.EquipeButtons[static_cast<size_t>(slot)]->getComponent<engine::Image>()->color;
        const engine::Color expected = slot == 5 ? MainMenue::kEquipHighlight : MainMenue::kEquipNormal;
        EXPECT_TRUE(c == expected) << slot;
    }
    // A touch on a weapon not owned lands on its cover, not on the equip button under it.
    f.touch("VaultPanel/Shotgun Button");
    EXPECT_EQ(Prefs::getString("CurrentWeapon"), "Sniper");
    EXPECT_TRUE(f.shown(&MainMenue::UnEquipedPanel));
    // Touching a cover sets the index one before the touched weapon, so that the dialog's store
    // button can reach it with a next step. For the Shotgun in slot 1 that is 0.
    EXPECT_EQ(m.WeaponIndex, 0);
}

TEST_F(StoreTest, TouchingACoveredWeaponLeadsToTheStoreShowingThatWeapon) {
    MainMenue& m = f.start();
    ASSERT_TRUE(f.press("MainPanel/Play Button"));
    ASSERT_TRUE(f.press("VaultPanel/Sniper Button/Cover Sniper"));
    EXPECT_TRUE(f.shown(&MainMenue::UnEquipedPanel));
    const int clicks =
        f.clicksDuring([&] { ASSERT_TRUE(f.press("UnEquipedPanel/UnEquipedPanel Box/Store Button")); });
    EXPECT_EQ(clicks, 2);  // the dialog's button and the store step
    EXPECT_EQ(f.shownPanels(), std::set<std::string>{"StorePanel"});
    // The cover left the index at 4, and the next step made by the dialog's button brings it to 5,
    // updating model and lock on the way.
    EXPECT_EQ(m.WeaponIndex, 5);
    EXPECT_EQ(modelsShown(), std::set<std::string>{"Sniper"});
    EXPECT_TRUE(m.Lock[5]->activeSelf());
}

TEST_F(StoreTest, ASlotLeftOutsideTheModelsBuysNothingAndTheArrowsBringItBack) {
    MainMenue& m = open(5000);
    // The pistol's cover (hidden in play) would leave the store one before the first model.
    m.UnEquipedWeaponsFunc(0);
    m.BackFunc("UnEquipedPanelBack");
    // With no model at the index the purchase is refused through the same dialog, although 5000
    // coins would cover any price tested here.
    m.StoreBuyingFunc(3);
    EXPECT_TRUE(f.shown(&MainMenue::DonotEnoughCoinsPanel));
    EXPECT_EQ(m.Coins, 5000);
    m.UnEquipedWeaponsFunc(40);
    m.StoreBuyingFunc(1);
    EXPECT_EQ(m.WeaponIndex, 0);
    m.UnEquipedWeaponsFunc(40);
    // From far past the end, the previous step goes straight to the last model instead of counting
    // down through slots that do not exist.
    m.StoreBuyingFunc(2);
    EXPECT_EQ(m.WeaponIndex, WeaponCatalogue::kCount - 1);
    EXPECT_EQ(modelsShown(), std::set<std::string>{"Frag Grenade"});
}

TEST_F(StoreTest, TheStoreButtonsOpenTheStoreFromTheMainPanelAndTheLevelsWithoutAClick) {
    struct Case {
        int index;
        MenuFixture::Panel from;
        std::set<std::string> after;
    };
    MainMenue& m = f.start();
    // Index 1 leads from the main panel and index 0 from the levels. Index 2 is neither, so the
    // panel shown must stay as it was.
    for (const Case& c : {Case{1, &MainMenue::MainPanel, {"StorePanel"}},
                          Case{0, &MainMenue::LevelManagerPanel, {"StorePanel"}},
                          Case{2, &MainMenue::MainPanel, {"MainPanel"}}}) {
        f.showOnly({c.from});
        EXPECT_EQ(f.clicksDuring([&] { m.StorePanelFunc(c.index); }), 0);
        EXPECT_EQ(f.shownPanels(), c.after) << c.index;
    }
    f.showOnly({&MainMenue::StorePanel});
    EXPECT_EQ(f.clicksDuring([&] { ASSERT_TRUE(f.press("StorePanel/Vault Button")); }), 1);
    EXPECT_EQ(f.shownPanels(), std::set<std::string>{"VaultPanel"});
}

TEST_F(StoreTest, ModelsBoughtBeforeAResetStayMarkedUntilTheNextVisit) {
    MainMenue& m = open(1000);
    turnTo(1);
    m.StoreBuyingFunc(3);
    ASSERT_EQ(m.Coins, 700);
    // The reset clears the saved weapon flags but leaves the balance at 700 and the mark on the
    // shotgun's model.
    m.ResetFunc();
    // Going from slot 1 to 0 and back redraws the display from the saved flags, so the lock and
    // the buy button return.
    m.StoreBuyingFunc(2);
    m.StoreBuyingFunc(1);
    EXPECT_TRUE(m.Lock[1]->activeSelf());
    EXPECT_TRUE(m.BuyButton->activeSelf());
    // The model's mark still counts as bought in this visit, so no coins are taken and no flag is
    // saved.
    m.StoreBuyingFunc(3);
    EXPECT_EQ(m.Coins, 700);
    EXPECT_EQ(Prefs::getInt("Shotgun"), 0);
    // The next visit reads the flags again: the shotgun can be bought.
    f.start();
    // The start replaced the menu, so m must not be used from here on; f.menu() fetches the new
    // one. Its balance is the saved 700, and the second purchase at 300 leaves 400.
    f.menu().StoreBuyingFunc(1);
    f.menu().StoreBuyingFunc(3);
    EXPECT_EQ(Prefs::getInt("Shotgun"), 1);
    EXPECT_EQ(f.menu().Coins, 400);
}

}  // namespace

namespace {

// The path is relative to the store panel and hidden objects are found too. The result is null
// when nothing matches, so callers check it before use.
engine::Entity* inStore(MenuFixture& f, const std::string& path) {
    engine::Transform* t = f.menu().StorePanel->transform().find(path);
    return t ? &t->entity() : nullptr;
}

// A purchase says so for a moment; turning the display does not.
TEST_F(StoreTest, ABuyShowsBoughtForAMoment) {
    MainMenue& m = open(700);
    engine::Entity* bought = inStore(f, "Bought Text");
    ASSERT_NE(bought, nullptr);
    f.step(2);
    EXPECT_FALSE(bought->activeSelf());
    turnTo(1);
    f.step(2);
    EXPECT_FALSE(bought->activeSelf()) << "only a purchase says it";
    m.StoreBuyingFunc(3);
    f.step(1);
    ASSERT_TRUE(bought->activeSelf());
    // Frames last 1/60 s, so this is the notice's whole time plus five spare frames for truncation
    // and rounding. A notice of 2 s would give 125 frames.
    f.step(static_cast<int>(PurchaseNotice::kSeconds * 60) + 5);
    EXPECT_FALSE(bought->activeSelf());
}

// Each vault tile says what its weapon is to the player: its price while not owned, Owned, or
// Equipped for the one in hand.
TEST_F(StoreTest, TheVaultTilesSayPriceOwnedOrEquipped) {
    Prefs::setInt("MP5", 1);
    MainMenue& m = open(700);
    m.VaultFunc();
    m.EquipedWeaponsFunc(2);
    f.step(1);
    // Reads the label under a weapon's equip button, for example "MP5 Status". The lookup is not
    // checked for null, so the label's name must keep this form.
    const auto status = [&](int slot) {
        const std::string name(WeaponCatalogue::at(slot).name);
        return m.EquipeButtons[static_cast<size_t>(slot)]->transform().find(name + " Status")->entity()
            .getComponent<engine::Text>()->text;
    };
    // The pistol counts as owned without any flag being saved by this test.
    EXPECT_EQ(status(0), "Owned");
    EXPECT_EQ(status(2), "Equipped");
    EXPECT_EQ(status(1), engine::NumberFormat::integer(WeaponCatalogue::at(1).store.price) + " coins");
}

// What the menu starts with in hand reads Equipped from the first frame the vault shows.
TEST_F(StoreTest, AtMenuStartTheSavedWeaponsTileReadsEquipped) {
    Prefs::setInt("MP5", 1);
    MainMenue& m = open(700);
    m.VaultFunc();
    f.step(1);
    const auto status = [&](int slot) {
        const std::string name(WeaponCatalogue::at(slot).name);
        return m.EquipeButtons[static_cast<size_t>(slot)]->transform().find(name + " Status")->entity()
            .getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(status(0), "Equipped") << "a first start's pistol";
    EXPECT_EQ(status(2), "Owned");
    // Written straight to the preferences, without the menu's equip step: one frame later both
    // tiles must have changed, so the labels follow the saved value and not a call.
    Prefs::setString("CurrentWeapon", "MP5");
    f.step(1);
    EXPECT_EQ(status(2), "Equipped") << "follows what is saved as in hand";
    EXPECT_EQ(status(0), "Owned");
}

// The level the play button starts is the one lit.
TEST(LevelChoiceHighlight, TheChosenLevelIsTheOneLit) {
    MenuFixture f;
    MainMenue& m = f.start();
    f.showOnly({&MainMenue::LevelManagerPanel});
    m.LevelsFunc(0);
    f.step(1);
    // A lock cover is a child of its level's button, so the parent's image carries the highlight.
    // The colour is returned as a copy, which keeps lit unchanged when the choice moves.
    const auto colour = [&](int level) {
        return m.LevelLocks[static_cast<size_t>(level)]->transform().parent()->entity().getComponent<engine::Image>()->color;
    };
    const engine::Color lit = colour(0);
    EXPECT_NE(lit, colour(1));
    // Level 2 is locked at the start and choosing a locked level keeps the old choice. With 3
    // completed, applying the rule again opens levels 0 to 3, so this must come before
    // LevelsFunc(2).
    Prefs::setInt("LevelCompletes", 3);
    m.OnLevelUnLock();
    m.LevelsFunc(2);
    f.step(1);
    EXPECT_EQ(colour(2), lit);
    EXPECT_NE(colour(0), lit);
}

}  // namespace
