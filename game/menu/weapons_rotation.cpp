/*
 * Turns the model by elapsed time: 0.05 s gives -1 degree.
 */
#include "game/menu/weapons_rotation.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void WeaponsRotation::onFrame() {
    transform().rotate({0, kDegreesPerSecond * time().deltaTime, 0}, true);
}
