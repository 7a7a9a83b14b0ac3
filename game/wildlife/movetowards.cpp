/*
 * Moves the object by at most kSpeed times the frame time, 0.04 m in a 1/60 s frame.
 */
#include "game/wildlife/movetowards.h"

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

void movetowards::onFrame() {
    if (!target) return;
    transform().setPosition(engine::Vector3::moveTowards(
        transform().position(), target->transform().position(), kSpeed * time().deltaTime));
}
