// The weapon store and the vault of the main menu.
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/data/coin_balance.h"
#include "game/data/weapon_catalogue.h"
#include "game/menu/main_menue.h"
#include "game/menu/weapons_rotation.h"

using engine::Prefs;

namespace {

// Entry i of a scene array, or none when the array is shorter: a slot index that drifted out of
// range shows and buys nothing instead of reading past the array.
template <class T>
T entry(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}

// The slot whose weapon name the object carries, or -1.
int slotNamed(const engine::Entity* object) {
    return object ? WeaponCatalogue::slotNamed(object->name()) : -1;
}

// A weapon's owned flag is saved under its name.
std::string_view ownedKey(int slot) {
    return WeaponCatalogue::at(slot).name;
}

bool owned(int slot) {
    return Prefs::getInt(ownedKey(slot)) == 1;
}

void setText(const engine::Handle<engine::Text>& t, std::string s) {
    if (t) t->text = std::move(s);
}

WeaponsRotation* turntable(const MainMenue::Object& model) {
    return model ? model->getComponent<WeaponsRotation>() : nullptr;
}

}  // namespace

void MainMenue::setModelBought(int slot) {
    if (WeaponsRotation* t = turntable(entry(WeaponsArray, slot))) t->Buy = true;
}

void MainMenue::DefaulPlayerWeapon() {
    show(entry(UnEquipeButtons, 0), false);
    Prefs::setInt(ownedKey(WeaponCatalogue::kStarterSlot), 1);
    show(entry(Lock, 0), false);
    if (const Object first = entry(AllWeapons, 0)) {
        Prefs::setString("CurrentWeapon", first->name());
    } else {
        engine::Log::error("MainMenue: no vault weapons; \"CurrentWeapon\" is left as it was");
    }
    setModelBought(0);
    show(entry(LevelLocks, 0), false);
    show(PlayButton, true);
}

void MainMenue::ownershipPass() {
    if (owned(WeaponCatalogue::kStarterSlot)) {
        show(entry(UnEquipeButtons, 0), false);
        setModelBought(0);
        show(BuyButton, false);
        show(entry(Lock, 0), false);
    }
    for (int slot = 1; slot < WeaponCatalogue::kCount; ++slot) {
        if (!owned(slot)) continue;
        show(entry(UnEquipeButtons, slot), false);
        setModelBought(slot);
    }
}

void MainMenue::WeaponsInHand() {
    ownershipPass();
    Coins = Prefs::getInt("PlayerCoins");
    startUpLockPass();
    settingsPass();
    weaponInformation(0);
}

void MainMenue::weaponInformation(int slot) {
    if (slot < 0 || slot >= static_cast<int>(WeaponInfoValues.size())) return;
    const engine::Vector3 figures = WeaponInfoValues[static_cast<size_t>(slot)];
    setText(Damage, engine::NumberFormat::general(figures.x));
    setText(Speed, engine::NumberFormat::general(figures.y));
    setText(Accuracy, engine::NumberFormat::general(figures.z));
    // The magazine figure is for show: a fresh number at every look.
    setText(Magazine, engine::NumberFormat::integer(runtime().random().range(10, 100)));
}

void MainMenue::StoreBuyingFunc(int Index) {
    click();
    storeStep(Index);
    storeDisplayRefresh();
}

void MainMenue::storeStep(int Index) {
    constexpr int kNext = 1, kPrevious = 2, kBuy = 3;
    const int count = modelCount();
    if (Index == kBuy) {
        buyOnDisplay();
        return;
    }
    if (Index != kNext && Index != kPrevious) return;
    for (const Object& model : WeaponsArray) show(model, false);
    // Both directions wrap round the turntable; an index left outside the models (a vault
    // cover's slot - 1) comes back onto them rather than staying out of range.
    if (Index == kNext) {
        WeaponIndex = (WeaponIndex < 0 || WeaponIndex + 1 >= count) ? 0 : WeaponIndex + 1;
    } else {
        WeaponIndex = (WeaponIndex <= 0 || WeaponIndex > count) ? count - 1 : WeaponIndex - 1;
    }
}

void MainMenue::buyOnDisplay() {
    const Object model = entry(WeaponsArray, WeaponIndex);
    const bool affordable = WeaponIndex >= 0 && WeaponIndex < static_cast<int>(WeaponPrices.size()) &&
                            Coins >= WeaponPrices[static_cast<size_t>(WeaponIndex)];
    const int k = affordable ? slotNamed(model.get()) : -1;
    if (k < 0) {
        show(DonotEnoughCoinsPanel, true);
        return;
    }
    const WeaponsRotation* onDisplay = turntable(model);
    if (onDisplay && onDisplay->Buy) return;
    Prefs::setInt(ownedKey(k), 1);
    show(entry(UnEquipeButtons, k), false);
    show(entry(Lock, k), false);
    setModelBought(k);
    WeaponBuyFunc();
}

void MainMenue::storeDisplayRefresh() {
    for (const Object& lock : Lock) show(lock, false);
    show(BuyButton, false);
    const Object model = entry(WeaponsArray, WeaponIndex);
    const int k = slotNamed(model.get());
    if (k >= 0 && Prefs::getInt(ownedKey(k)) == 0) {
        show(entry(Lock, WeaponIndex), true);
        show(BuyButton, true);
    }
    weaponInformation(WeaponIndex);
    show(model, true);
}

void MainMenue::WeaponBuyFunc() {
    if (WeaponIndex < 0 || WeaponIndex >= static_cast<int>(WeaponPrices.size())) {
        engine::Log::error("MainMenue: no price for store slot " + std::to_string(WeaponIndex));
        return;
    }
    // The balance's holder (this menu among them) takes the new figure and shows it.
    CoinBalance::add(-WeaponPrices[static_cast<size_t>(WeaponIndex)]);
}

void MainMenue::EquipedWeaponsFunc(int Index) {
    click();
    const Object weapon = entry(AllWeapons, Index);
    if (!weapon) {
        engine::Log::error("MainMenue: no vault weapon in slot " + std::to_string(Index));
        return;
    }
    for (const Object& button : EquipeButtons) {
        if (auto* image = button ? button->getComponent<engine::Image>() : nullptr)
            image->color = kEquipNormal;
    }
    const Object chosen = entry(EquipeButtons, Index);
    if (auto* image = chosen ? chosen->getComponent<engine::Image>() : nullptr)
        image->color = kEquipHighlight;
    Prefs::setString("CurrentWeapon", weapon->name());
}

void MainMenue::UnEquipedWeaponsFunc(int Index) {
    // One before the touched slot: the store's next step then lands on it.
    WeaponIndex = Index - 1;
    click();
    show(UnEquipedPanel, true);
}

void MainMenue::StoreUnEquipedPanelFunc() {
    click();
    show(StorePanel, true);
    show(UnEquipedPanel, false);
    show(VaultPanel, false);
    StoreBuyingFunc(1);
}

void MainMenue::StorePanelFunc(int Index) {
    constexpr int kFromLevels = 0, kFromMain = 1;
    if (Index != kFromLevels && Index != kFromMain) return;
    show(StorePanel, true);
    if (Index == kFromLevels) show(LevelManagerPanel, false);
    show(MainPanel, false);
}

void MainMenue::VaultFunc() {
    click();
    show(VaultPanel, true);
    show(StorePanel, false);
}
