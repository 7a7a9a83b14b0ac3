/*
 * Switches the weapon in hand by lowering the old one, swapping objects and raising the new one,
 * and runs the grenade throw as a chain of timed calls on top of that. Weapon objects, their
 * behaviours and their rest positions are parallel lists indexed by slot. Switches run as routines
 * over several frames and may overlap; a shared counter lets the newest one win while older ones
 * end. WeaponIndex is the weapon chosen for the hunt, while currentWeapon is the slot actually in
 * hand, so the two differ during a throw.
 */
#include "game/weapons/player_weapons.h"

#include <algorithm>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/data/hunt_standing.h"
#include "game/weapons/input_control.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_table.h"

namespace {

// The grenade button's timetable, in game seconds after the press.
constexpr float kHoldFireAgainAfter = 0.6f;    // the grenade is up: fire is held again
// Counted from the second hold, so fire is let go 0.6 + 0.2 = 0.8 seconds after the press.
constexpr float kLetGoAfterHold = 0.2f;        // fire is let go: the grenade flies
// Counted from the release, so the return begins 0.6 + 0.2 + 0.6 = 1.4 seconds after the press.
constexpr float kReturnAfterThrow = 0.6f;      // back to the weapon that was in hand

}  // namespace

// The grenade steps below call one another through invoke with these names, so a renamed entry
// must be renamed there too.
void PlayerWeapons::describe(engine::OperationTable& ops) {
    ops.add("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
    ops.add("WeaponSelectionFunc", &PlayerWeapons::WeaponSelectionFunc);
    ops.add("ChangeEquipeButtonColor", &PlayerWeapons::ChangeEquipeButtonColor);
    ops.add("GrenadeFireDownFunc", &PlayerWeapons::GrenadeFireDownFunc);
    ops.add("Delay", &PlayerWeapons::Delay);
    ops.add("GrenadeFireUpFunc", &PlayerWeapons::GrenadeFireUpFunc);
    ops.add("ActiveWeaponAfterGrenadeAgain", &PlayerWeapons::ActiveWeaponAfterGrenadeAgain);
}

void PlayerWeapons::onWake() {
    // A list that is already filled is kept. Otherwise an empty slot still gets a null entry, so
    // that the indices match weaponOrder.
    if (weaponBehaviors.empty()) {
        for (auto& obj : weaponOrder)
            weaponBehaviors.emplace_back(obj ? obj->getComponent<WeaponBehavior>() : nullptr);
    }
}

void PlayerWeapons::onStart() {
    for (auto& obj : weaponOrder) {
        // An entry is added for empty slots too, which keeps this list in step with weaponOrder.
        restPositions_.push_back(obj ? obj->transform().localPosition() : engine::Vector3::zero());
        if (obj) obj->setActive(false);
    }
    countWeapons();
    // The hand starts fully lowered, so the first weapon only has to be raised.
    handOffset_ = 1.0f;
    startRoutine(SelectWeapon(firstWeapon, false, false));
    WeaponSelectionFunc();
    constexpr int kGrenade = WeaponCatalogue::kGrenadeSlot;
    if (kGrenade < static_cast<int>(weaponBehaviors.size()) && weaponBehaviors[kGrenade])
        showGrenadesLeft(weaponBehaviors[kGrenade]->ammo);
}

void PlayerWeapons::WeaponSelectionFunc() {
    const std::string saved = engine::Prefs::getString("CurrentWeapon");
    // An unknown saved name gives a negative slot and leaves WeaponIndex as it was.
    if (const int slot = WeaponCatalogue::slotNamed(saved); slot >= 0) {
        ChangeEquipeButtonColor(slot);
        WeaponIndex = slot;
    }
    // This must come before the switch, because canSelect refuses a weapon that is not owned.
    GiveAllWeaponsAndAmmo();
    startRoutine(SelectWeapon(WeaponIndex, false, false));
    if (WeaponIndex >= static_cast<int>(weaponOrder.size())) WeaponIndex = 0;
}

void PlayerWeapons::ChangeEquipeButtonColor(int Index) {
    // Only a player that is a HuntStanding has equip buttons; for another kind of player nothing
    // is coloured.
    auto* player = dynamic_cast<HuntStanding*>(FPSPlayerComponent.get());
    if (!player || Index < 0 || Index >= static_cast<int>(player->EquipeButtons.size())) return;
    const engine::Handle<engine::Entity>& button = player->EquipeButtons[static_cast<size_t>(Index)];
    if (auto* image = button ? button->getComponent<engine::Image>() : nullptr) image->color = kEquipHighlight;
}

void PlayerWeapons::GrenadeFireDownFunc() {
    // The switch to the grenade leaves WeaponIndex alone, so a second press during a throw still
    // remembers the chosen weapon.
    CurrentWeaponIndex = WeaponIndex;
    constexpr int kGrenade = WeaponCatalogue::kGrenadeSlot;
    const bool carried = kGrenade < static_cast<int>(weaponOrder.size()) && weaponOrder[kGrenade];
    WeaponBehavior* grenade = carried ? weaponOrder[kGrenade]->getComponent<WeaponBehavior>() : nullptr;
    if (!grenade || grenade->ammo <= 0) {
        // With no grenade to throw, the chain goes straight to its last step, and neither the
        // count nor fireHold is touched.
        invoke("ActiveWeaponAfterGrenadeAgain", 0);
        return;
    }
    // The framework takes the grenade off the count only as it leaves the hand.
    showGrenadesLeft(grenade->ammo - 1);
    startRoutine(SelectWeapon(kGrenade, false, false));
    setFireHold(true);
    invoke("Delay", kHoldFireAgainAfter);
}

void PlayerWeapons::Delay() {
    // Fire held at the press is overwritten while the old weapon is still in hand.
    setFireHold(true);
    invoke("GrenadeFireUpFunc", kLetGoAfterHold);
}

void PlayerWeapons::GrenadeFireUpFunc() {
    setFireHold(false);
    invoke("ActiveWeaponAfterGrenadeAgain", kReturnAfterThrow);
}

void PlayerWeapons::ActiveWeaponAfterGrenadeAgain() {
    WeaponIndex = CurrentWeaponIndex;
    startRoutine(SelectWeapon(CurrentWeaponIndex, false, false));
}

void PlayerWeapons::showGrenadesLeft(int count) {
    if (GrenadeCounterText) GrenadeCounterText->text = std::to_string(count);
}

void PlayerWeapons::setFireHold(bool held) {
    if (InputComponent) InputComponent->fireHold = held;
}

// Does nothing if the slot cannot be selected or is already in hand and settled. Choosing the
// weapon in hand while a switch is under way is allowed: it cancels that switch and raises the
// weapon again from where it is.
engine::Routine PlayerWeapons::SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow) {
    if (!canSelect(slot) || (slot == currentWeapon && !switching)) co_return;
    // Each switch takes a new number. After every wait a routine compares its own with the latest
    // and ends if a newer switch has started, so two of them never move the hand at once.
    const int id = ++switchId_;
    switching = true;
    if (isOffhandThrow) offhandThrowActive = true;
    if (!offhandThrowActive && !displayingGrenade) playSwitchSound(slot);
    if (slot != currentWeapon) {
        if (currentWeapon >= 0) {
            co_await moveHand(1.0f, id);
            if (id != switchId_) co_return;
        }
        // Reached only with the hand fully lowered, so the objects are swapped at the bottom of
        // the movement.
        takeInHand(slot);
    }
    co_await moveHand(0.0f, id);
    if (id != switchId_) co_return;
    // Only the newest switch gets here; one that was overtaken leaves the flag set for its
    // successor.
    switching = false;
    if (CurrentWeaponBehaviorComponent) CurrentWeaponBehaviorComponent->raised = true;
    if (endOffhandThrow) {
        offhandThrowActive = false;
        displayingGrenade = false;
    }
}

void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (auto& weapon : weaponBehaviors) {
        if (!weapon) continue;
        weapon->haveWeapon = true;
        weapon->ammo = weapon->maxAmmo;
    }
    countWeapons();
}

void PlayerWeapons::countWeapons() {
    totalWeapons =
        static_cast<int>(std::count_if(weaponBehaviors.begin(), weaponBehaviors.end(),
                                       [](auto& w) { return w && w->haveWeapon && w->addsToTotalWeaps; }));
}

WeaponBehavior* PlayerWeapons::weaponIn(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponBehaviors.size())) return nullptr;
    return weaponBehaviors[static_cast<size_t>(slot)].get();
}

// Gives one clip of ammo if the weapon is already owned, and returns false if it took nothing. A
// refused trade returns before anything is changed.
bool PlayerWeapons::giveWeapon(int slot) {
    WeaponBehavior* w = weaponIn(slot);
    if (!w) return false;
    if (w->haveWeapon) return giveAmmo(slot, w->bulletsPerClip);
    // A full inventory trades the weapon in hand for a new one that counts toward it.
    WeaponBehavior* inHand = CurrentWeaponBehaviorComponent.get();
    if (w->addsToTotalWeaps && totalWeapons >= maxWeapons) {
        if (!inHand || !inHand->addsToTotalWeaps) return false;
        // Giving up one and adding one keeps the total level: at a limit of 5 with 5 owned, the
        // recount gives 5 again.
        inHand->haveWeapon = false;
    }
    w->haveWeapon = true;
    countWeapons();
    startRoutine(SelectWeapon(slot, false, false));
    return true;
}

bool PlayerWeapons::giveAmmo(int slot, int rounds) {
    // A negative slot means the weapon in hand.
    WeaponBehavior* w = slot < 0 ? CurrentWeaponBehaviorComponent.get() : weaponIn(slot);
    if (!w || w->ammo >= w->maxAmmo) return false;
    // Rounds above the maximum are lost: 25 of 30 plus a clip of 10 gives 30.
    w->ammo = std::min(w->maxAmmo, w->ammo + rounds);
    return true;
}

// An empty or out-of-range slot is logged as a warning, while a weapon that is merely not owned is
// refused silently.
bool PlayerWeapons::canSelect(int slot) const {
    const bool inRange = slot >= 0 && slot < static_cast<int>(weaponOrder.size()) &&
                         slot < static_cast<int>(weaponBehaviors.size());
    if (!inRange || !weaponOrder[static_cast<size_t>(slot)] || !weaponBehaviors[static_cast<size_t>(slot)]) {
        engine::Log::warning("PlayerWeapons on '" + entity().name() + "': no weapon in slot " +
                             std::to_string(slot) + " to select");
        return false;
    }
    return weaponBehaviors[static_cast<size_t>(slot)]->haveWeapon;
}

void PlayerWeapons::playSwitchSound(int slot) {
    // Each weapon brings its own sound of being taken out.
    if (slot >= 0 && static_cast<size_t>(slot) < weaponBehaviors.size()) {
        // A weapon without a sound of its own leaves changesnd alone, so the last sound set is
        // played again.
        if (const auto& w = weaponBehaviors[static_cast<size_t>(slot)]; w && w->switchSnd)
            changesnd = w->switchSnd;
    }
    if (!aSource || !changesnd) return;
    aSource->clip = changesnd;
    aSource->setVolume(engine::Prefs::getFloat("MusicValue"));
    aSource->play();
}

// The slot must have passed canSelect, since its object and behaviour are used here without a null
// check.
void PlayerWeapons::takeInHand(int slot) {
    if (currentWeapon >= 0) {
        if (auto& old = weaponOrder[static_cast<size_t>(currentWeapon)]) {
            old->transform().setLocalPosition(restPositions_[static_cast<size_t>(currentWeapon)]);
            old->setActive(false);
        }
    }
    // Set before setHandOffset, which moves whichever weapon currentWeapon names; the new one thus
    // appears at the height where the old one left off.
    currentWeapon = slot;
    auto& weapon = weaponBehaviors[static_cast<size_t>(slot)];
    weapon->raised = false;
    weaponOrder[static_cast<size_t>(slot)]->setActive(true);
    CurrentWeaponBehaviorComponent = weapon;
    if (FPSPlayerComponent) FPSPlayerComponent->WeaponBehaviorComponent = weapon.get();
    displayingGrenade = offhandThrowActive && weapon->isGrenade;
    setHandOffset(handOffset_);
}

// An offset of 0 is the rest position and 1 is the full drop. The position is worked out from the
// rest position each time, so no error builds up over many switches.
void PlayerWeapons::setHandOffset(float offset) {
    handOffset_ = offset;
    if (currentWeapon < 0) return;
    if (auto& obj = weaponOrder[static_cast<size_t>(currentWeapon)]) {
        obj->transform().setLocalPosition(restPositions_[static_cast<size_t>(currentWeapon)] +
                                          engine::Vector3::down() * (switchDropDistance * offset));
    }
}

// Starts from the present offset, so a switch that interrupts another goes on without a jump.
engine::Routine PlayerWeapons::moveHand(float target, int switchId) {
    if (target > 0.0f && CurrentWeaponBehaviorComponent) CurrentWeaponBehaviorComponent->raised = false;
    // The exact comparison ends the loop because moveTowards stops on the target instead of
    // passing it.
    while (handOffset_ != target) {
        co_await engine::NextFrame{};
        if (switchId != switchId_) co_return;
        // Half the switch time lowers, half raises: a whole offset of 1 per half.
        const float step = switchTime > 0.0f ? time().deltaTime * 2.0f / switchTime : 1.0f;
        setHandOffset(engine::Mathf::moveTowards(handOffset_, target, step));
    }
}
