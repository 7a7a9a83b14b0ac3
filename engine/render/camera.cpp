/*
 * Projects a world point to pixels through the camera's current pose and lens settings.
 */
#include "engine/render/camera.h"

#include "engine/core/transform.h"
#include "engine/render/matrix4.h"

namespace engine {

Vector3 Camera::worldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const Transform& t = transform();
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const Matrix4 view = Matrix4::view(t.position(), t.rotation());
    // Depth is taken in view space because projected z is no longer in metres.
    const Vector3 eye = view.transformPoint(world);
    const Vector3 ndc = (Matrix4::perspective(fieldOfView, aspect, nearClip, farClip) * view).projectPoint(world);
    // Maps -1..1 to pixels: ndc.x 0.5 on a width of 800 gives 600.
    return {(ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y, eye.z};
}

}  // namespace engine
