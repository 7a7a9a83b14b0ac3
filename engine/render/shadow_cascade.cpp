#include "engine/render/shadow_cascade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"

namespace engine {

namespace {

/// The smallest ball holding the view between the near plane and `distance`: its centre's
/// distance ahead of the eye and its radius. It depends on the lens alone, so turning the camera
/// never resizes the box.
struct ViewBall {
    float ahead, radius;
};

ViewBall ballRoundTheView(const ShadowFit& f) {
    const float tanHalf = std::tan(f.fieldOfView * Mathf::kDeg2Rad * 0.5f);
    // The slope of the view's corner rays off its axis, squared.
    const float corner = tanHalf * tanHalf * (1 + f.aspect * f.aspect);
    const float nearest = f.nearClip, farthest = std::max(f.distance, f.nearClip + 0.01f);
    // Equally far from the near and far corners; no further out than the far plane.
    const float ahead = 0.5f * (nearest + farthest) * (1 + corner);
    if (ahead >= farthest) return {farthest, farthest * std::sqrt(corner)};
    return {ahead, std::sqrt((farthest - ahead) * (farthest - ahead) + farthest * farthest * corner)};
}

}  // namespace

ShadowCascade ShadowCascade::fit(const ShadowFit& f) {
    ShadowCascade c;
    const ViewBall ball = ballRoundTheView(f);
    // Whole metres: a lens that eases (a scope zooming in) resizes the box only now and then.
    c.radius = std::ceil(ball.radius);
    c.resolution = std::max(f.resolution, 1);
    c.texelSize = 2 * c.radius / static_cast<float>(c.resolution);
    c.distance = f.distance;

    // The box's middle moves across the light in whole texels: every world point then keeps its
    // place inside a texel, and a shadow's edge covers the same texels frame after frame.
    const Quaternion light = Quaternion::lookRotation(f.lightDirection);
    const Vector3 middle = f.eye + f.rotation * Vector3::forward() * ball.ahead;
    Vector3 across = Matrix4::view({0, 0, 0}, light).transformPoint(middle);
    across.x = std::round(across.x / c.texelSize) * c.texelSize;
    across.y = std::round(across.y / c.texelSize) * c.texelSize;
    c.centre = light * across;

    c.view = Matrix4::view(c.centre, light);
    c.viewProjection = Matrix4::orthographic(c.radius, c.radius, -c.radius - f.casterReach, c.radius) * c.view;
    Matrix4 toTexture;
    for (int axis = 0; axis < 3; ++axis) {
        toTexture.at(axis, axis) = 0.5f;
        toTexture.at(axis, 3) = 0.5f;
    }
    c.texture = toTexture * c.viewProjection;
    return c;
}

Vector3 ShadowCascade::texelOf(Vector3 world) const {
    const Vector3 t = texture.transformPoint(world);
    const auto size = static_cast<float>(resolution);
    return {t.x * size, t.y * size, t.z};
}

}  // namespace engine
