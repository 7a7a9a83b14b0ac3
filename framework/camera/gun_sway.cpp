/*
 * Each frame eases the weapon's offset toward a goal opposite to the view's turn and adds it to
 * the position recorded at start.
 */
#include "framework/camera/gun_sway.h"

#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "framework/player/mouse_look.h"

namespace fw {

using engine::Mathf;

void GunSway::onStart() {
    if (!MouseLookComponent) MouseLookComponent = runtime().findObjectOfType<MouseLook>();
    restPosition_ = transform().localPosition();
}

void GunSway::onFrame() {
    float turnX = MouseLookComponent ? MouseLookComponent->horizontalDelta : 0.0f;
    float turnY = MouseLookComponent ? MouseLookComponent->verticalDelta : 0.0f;
    // Capped at 1 so a long frame cannot overshoot: at swaySpeed 8, that is 0.125 seconds or more.
    float t = Mathf::clamp01(swaySpeed * time().deltaTime);
    // With the defaults, a 10 degree turn aims for -0.015, while 30 degrees is held at -0.03.
    localSide = Mathf::lerp(localSide, Mathf::clamp(-turnX * swayAmount, -maxSway, maxSway), t);
    localRaise = Mathf::lerp(localRaise, Mathf::clamp(-turnY * swayAmount, -maxSway, maxSway), t);
    transform().setLocalPosition(restPosition_ + engine::Vector3{localSide, localRaise, 0});
}

}  // namespace fw
