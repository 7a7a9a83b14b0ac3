/*
 * In the late frame, pulls the root objects back toward the origin once the player has strayed too
 * far.
 */
#include "framework/player/world_recenter.h"

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace fw {

void WorldRecenter::onLateFrame() {
    engine::Vector3 p = transform().root().position();
    engine::Vector3 across{p.x, 0, p.z};
    if (across.magnitude() <= recenterDistance) return;
    shiftWorld(-across);
    lastRecenterTime = static_cast<float>(time().time);
}

void WorldRecenter::shiftWorld(engine::Vector3 by) {
    for (const auto& e : runtime().entities()) {
        engine::Transform& t = e->transform();
        // Children follow their parent, so shifting them as well would move them twice.
        if (t.parent() || e->destroyed()) continue;
        t.setPosition(t.position() + by);
    }
    worldOffset -= by;
}

}  // namespace fw
