#include "game/weapons/player_weapons.h"

#include <algorithm>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "game/weapons/weapon_behavior.h"

void PlayerWeapons::describe(engine::OperationTable& ops) {
    ops.add("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
}

void PlayerWeapons::onWake() {
    if (weaponBehaviors.empty()) {
        for (auto& obj : weaponOrder)
            weaponBehaviors.emplace_back(obj ? obj->getComponent<WeaponBehavior>() : nullptr);
    }
}

void PlayerWeapons::onStart() {
    for (auto& obj : weaponOrder) {
        restPositions_.push_back(obj ? obj->transform().localPosition() : engine::Vector3::zero());
        if (obj) obj->setActive(false);
    }
    countWeapons();
    handOffset_ = 1.0f;
    startRoutine(SelectWeapon(firstWeapon, false, false));
}

engine::Routine PlayerWeapons::SelectWeapon(int slot, bool isOffhandThrow, bool endOffhandThrow) {
    if (!canSelect(slot) || (slot == currentWeapon && !switching)) co_return;
    const int id = ++switchId_;
    switching = true;
    if (isOffhandThrow) offhandThrowActive = true;
    if (!offhandThrowActive && !displayingGrenade) playSwitchSound();
    if (slot != currentWeapon) {
        if (currentWeapon >= 0) {
            co_await moveHand(1.0f, id);
            if (id != switchId_) co_return;
        }
        takeInHand(slot);
    }
    co_await moveHand(0.0f, id);
    if (id != switchId_) co_return;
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

bool PlayerWeapons::hasWeaponInHand() const {
    return CurrentWeaponBehaviorComponent && !CurrentWeaponBehaviorComponent->unarmed;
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

bool PlayerWeapons::giveWeapon(int slot) {
    WeaponBehavior* w = weaponIn(slot);
    if (!w) return false;
    if (w->haveWeapon) return giveAmmo(slot, w->bulletsPerClip);
    // A full inventory trades the weapon in hand for a new one that counts toward it.
    WeaponBehavior* inHand = CurrentWeaponBehaviorComponent.get();
    if (w->addsToTotalWeaps && totalWeapons >= maxWeapons) {
        if (!inHand || !inHand->addsToTotalWeaps) return false;
        inHand->haveWeapon = false;
    }
    w->haveWeapon = true;
    countWeapons();
    startRoutine(SelectWeapon(slot, false, false));
    return true;
}

bool PlayerWeapons::giveAmmo(int slot, int rounds) {
    WeaponBehavior* w = slot < 0 ? CurrentWeaponBehaviorComponent.get() : weaponIn(slot);
    if (!w || w->ammo >= w->maxAmmo) return false;
    w->ammo = std::min(w->maxAmmo, w->ammo + rounds);
    return true;
}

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

void PlayerWeapons::playSwitchSound() {
    if (!aSource || !changesnd) return;
    aSource->clip = changesnd;
    aSource->play();
}

void PlayerWeapons::takeInHand(int slot) {
    if (currentWeapon >= 0) {
        if (auto& old = weaponOrder[static_cast<size_t>(currentWeapon)]) {
            old->transform().setLocalPosition(restPositions_[static_cast<size_t>(currentWeapon)]);
            old->setActive(false);
        }
    }
    currentWeapon = slot;
    auto& weapon = weaponBehaviors[static_cast<size_t>(slot)];
    weapon->raised = false;
    weaponOrder[static_cast<size_t>(slot)]->setActive(true);
    CurrentWeaponBehaviorComponent = weapon;
    if (FPSPlayerComponent) FPSPlayerComponent->WeaponBehaviorComponent = weapon.get();
    displayingGrenade = offhandThrowActive && weapon->isGrenade;
    setHandOffset(handOffset_);
}

void PlayerWeapons::setHandOffset(float offset) {
    handOffset_ = offset;
    if (currentWeapon < 0) return;
    if (auto& obj = weaponOrder[static_cast<size_t>(currentWeapon)]) {
        obj->transform().setLocalPosition(restPositions_[static_cast<size_t>(currentWeapon)] +
                                          engine::Vector3::down() * (switchDropDistance * offset));
    }
}

engine::Routine PlayerWeapons::moveHand(float target, int switchId) {
    if (target > 0.0f && CurrentWeaponBehaviorComponent) CurrentWeaponBehaviorComponent->raised = false;
    while (handOffset_ != target) {
        co_await engine::NextFrame{};
        if (switchId != switchId_) co_return;
        // Half the switch time lowers, half raises: a whole offset of 1 per half.
        const float step = switchTime > 0.0f ? time().deltaTime * 2.0f / switchTime : 1.0f;
        setHandOffset(engine::Mathf::moveTowards(handOffset_, target, step));
    }
}
