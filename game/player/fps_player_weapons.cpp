// The weapons half of the player: the in-game vault's buttons and the automatic-firing toggle.
#include <array>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/data/weapon_catalogue.h"
#include "game/player/fps_player.h"
#include "game/weapons/firing_rules.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

using engine::Prefs;

namespace {

/// How switching automatic firing on retunes the weapon in hand, by its pickup's name. The
/// tuning stays when the toggle goes off again.
struct AutomaticFiringTuning {
    std::string_view pickup;
    void (*tune)(WeaponBehavior&);
};

const std::array kAutomaticFiringTunings{
    AutomaticFiringTuning{WeaponCatalogue::at(WeaponCatalogue::kSniperSlot).pickupName, [](WeaponBehavior& w) { w.fireRate = 1.5f; }},
    // The pistol fires on its own as an automatic, with burst selectable.
    AutomaticFiringTuning{WeaponCatalogue::at(WeaponCatalogue::kStarterSlot).pickupName,
                          [](WeaponBehavior& w) {
                              w.semiAuto = false;
                              w.burstFire = false;
                              w.fireModeSelectable = true;
                              w.burstAndAuto = true;
                              w.fireRate = 0.2f;
                          }},
};

void setActive(const engine::Handle<engine::Entity>& e, bool on) {
    if (e) e->setActive(on);
}

void setColor(const engine::Handle<engine::Entity>& button, engine::Color color) {
    if (auto* image = button ? button->getComponent<engine::Image>() : nullptr) image->color = color;
}

}  // namespace

// A time scale of 0 holds the game while the panel is open. bulletTimeTick leaves that scale
// alone, and VaultPlayFunc sets it to 1 again.
void FPSPlayer::VaultFunc() {
    playClick();
    runtime().setTimeScale(0);
    setActive(VaultPanel, true);
}

// The buttons are all reset before one is coloured, so a negative Index just clears the highlight.
// The slot is checked against the buttons and the weapon order separately, as the two lists may
// differ in length: with 4 buttons and 6 weapons, Index 5 colours nothing but can still store a
// name.
void FPSPlayer::EquipedWeaponsFunc(int Index) {
    playClick();
    for (const auto& button : EquipeButtons) setColor(button, PlayerWeapons::kEquipNormal);
    const auto slot = static_cast<size_t>(Index);
    if (Index < 0) return;
    if (slot < EquipeButtons.size()) setColor(EquipeButtons[slot], PlayerWeapons::kEquipHighlight);
    if (PlayerWeaponsComponent && slot < PlayerWeaponsComponent->weaponOrder.size()) {
        if (const auto& weapon = PlayerWeaponsComponent->weaponOrder[slot])
            Prefs::setString("CurrentWeapon", weapon->name());
    }
}

void FPSPlayer::VaultPlayFunc(std::string) {
    playClick();
    setActive(VaultPanel, false);
    runtime().setTimeScale(1);
    if (PlayerWeaponsComponent) PlayerWeaponsComponent->WeaponSelectionFunc();
    // Set once more so that time runs at 1 whatever WeaponSelectionFunc did to the scale.
    runtime().setTimeScale(1);
}

void FPSPlayer::UnEquipedWeaponsFunc(int) {
    playClick();
    setActive(UnEquipedPanel, true);
}

void FPSPlayer::UnEquipedPanelVaultPanelBackFunc() {
    playClick();
    setActive(UnEquipedPanel, false);
}

void FPSPlayer::UnEquipedPanelVaultPanelPlayFunc() {
    playClick();
    // The vault may have stopped time, so it is started again before the scene is loaded.
    runtime().setTimeScale(1);
    setActive(UnEquipedPanel, false);
    Prefs::setInt("PlaymodeStore", 1);
    runtime().loadScene(0);
}

void FPSPlayer::AutomaticFiringToggleFunc() {
    if (AutomaticFiringToggle) applyAutomaticFiring(AutomaticFiringToggle->isOn());
}

// Stores the choice, hands it to the input and hides the fire button while automatic firing is on.
// Only switching on touches the weapon.
void FPSPlayer::applyAutomaticFiring(bool on) {
    Prefs::setInt("AutomaticFiringbool", on ? 1 : 0);
    if (InputComponent) {
        InputComponent->AutomaticFiring = on;
        setActive(InputComponent->FireButton, !on);
    }
    if (on) tuneWeaponInHandForAutomaticFiring();
}

// Restores the stored choice. With nothing stored the default of 1 means on; a stored value other
// than 1 means off.
void FPSPlayer::AutomaticFiringPlayerPref() {
    const bool on = Prefs::getInt("AutomaticFiringbool", 1) == 1;
    // The toggle's own notice would only apply the same state a second time.
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOnWithoutNotify(on);
    applyAutomaticFiring(on);
}

// Goes on only if the component in hand really is a WeaponBehavior; null or another type ends it
// here. The rows assign fixed values, so tuning the same weapon twice gives the same result as
// once.
void FPSPlayer::tuneWeaponInHandForAutomaticFiring() {
    auto* weapon = dynamic_cast<WeaponBehavior*>(WeaponBehaviorComponent.get());
    if (!weapon) return;
    for (const AutomaticFiringTuning& t : kAutomaticFiringTunings) {
        if (hasPickupName(weapon->weaponDropObj.get(), t.pickup)) t.tune(*weapon);
    }
}
