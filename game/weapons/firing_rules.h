#pragma once
#include <string_view>

#include "game/data/level_catalogue.h"

namespace engine {
class Entity;
class Runtime;
}  // namespace engine
class DearControllerScript;
class ExtraWork;

// What the firing rules share: the running level's number, the deer they startle and calm, and
// the weapon kinds told by the pickup's name.

/// A deer closer than this many metres to the player is near: the startle rules reach it.
inline constexpr float kNearDeerDistance = 70;

/// The level set-up's `LevelNo`, the row of the level catalogue whose rules the firing applies;
/// -1 without a level set-up, so no level rule applies.
int runningLevelNo(engine::Runtime& rt);

/// The deer behaviour of an object, or none (no object, or not a deer).
DearControllerScript* deerOf(engine::Entity* object);
/// The deer of the first object the scene has tagged "Flesh", or none.
DearControllerScript* firstFleshDeer(engine::Runtime& rt);
bool isNear(const DearControllerScript& deer);

/// The startle request: the deer stops idling and runs.
void startle(DearControllerScript& deer);
/// The calm request: the deer stops running and walks.
void calm(DearControllerScript& deer);
/// Startles "STAG 1" up to "STAG `count`"; one that no longer exists is skipped, and with
/// `onlyNear` so is one that is not near.
void startleStags(engine::Runtime& rt, int count, bool onlyNear);
/// Startles, or calms, every deer tagged "Flesh".
void startleHerd(engine::Runtime& rt);
void calmHerd(engine::Runtime& rt);

/// Weapon kinds by the name of the weapon's pickup object; none counts as neither.
bool isBowPickup(const engine::Entity* pickup);
bool isGrenadePickup(const engine::Entity* pickup);
bool hasPickupName(const engine::Entity* pickup, std::string_view name);
