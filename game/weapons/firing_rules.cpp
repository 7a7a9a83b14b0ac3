/*
 * Finds deer in the scene by tag or name and requests their movement by setting flags on their
 * controllers, which act on them elsewhere. The herd and stag functions go through deerOf, so
 * objects that are not deer are passed over.
 */
#include "game/weapons/firing_rules.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/data/weapon_catalogue.h"
#include "game/level/extra_work.h"
#include "game/wildlife/dear_controller_script.h"

int runningLevelNo(engine::Runtime& rt) {
    const ExtraWork* work = ExtraWork::running(rt);
    return work ? work->LevelNo : -1;
}

DearControllerScript* deerOf(engine::Entity* object) {
    return object ? object->getComponent<DearControllerScript>() : nullptr;
}

DearControllerScript* firstFleshDeer(engine::Runtime& rt) {
    return deerOf(rt.findWithTag("Flesh"));
}

bool isNear(const DearControllerScript& deer) {
    // Strict: a deer at exactly 70 metres is not near. The distance is the one the deer's
    // controller holds, not measured here.
    return deer.distancecalculator < kNearDeerDistance;
}

void startle(DearControllerScript& deer) {
    deer.idle = false;
    deer.run = true;
}

// idle is left alone, so a deer startled before stays out of idling and walks.
void calm(DearControllerScript& deer) {
    deer.run = false;
    deer.walk = true;
}

void startleStags(engine::Runtime& rt, int count, bool onlyNear) {
    // The names count from 1, so a count of 5 looks up "STAG 1" to "STAG 5".
    for (int i = 1; i <= count; ++i) {
        DearControllerScript* stag = deerOf(rt.find("STAG " + std::to_string(i)));
        if (stag && (!onlyNear || isNear(*stag))) startle(*stag);
    }
}

void startleHerd(engine::Runtime& rt) {
    for (engine::Entity* e : rt.findAllWithTag("Flesh")) {
        if (DearControllerScript* deer = deerOf(e)) startle(*deer);
    }
}

void calmHerd(engine::Runtime& rt) {
    for (engine::Entity* e : rt.findAllWithTag("Flesh")) {
        if (DearControllerScript* deer = deerOf(e)) calm(*deer);
    }
}

bool hasPickupName(const engine::Entity* pickup, std::string_view name) {
    return pickup && pickup->name() == name;
}

bool isBowPickup(const engine::Entity* pickup) {
    return hasPickupName(pickup, "Pickup_Bow");
}

bool isGrenadePickup(const engine::Entity* pickup) {
    return hasPickupName(pickup, WeaponCatalogue::at(WeaponCatalogue::kGrenadeSlot).pickupName);
}
