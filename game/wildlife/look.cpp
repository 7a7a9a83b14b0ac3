#include "game/wildlife/look.h"

#include "engine/core/entity.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"

void Look::onFrame() {
    if (!target) return;
    const engine::Vector3 toTarget = target->transform().position() - transform().position();
    // Standing on the target there is no direction to face: keep the last one.
    if (toTarget.sqrMagnitude() == 0) return;
    transform().setRotation(engine::Quaternion::lookRotation(toTarget, engine::Vector3::up()));
}
