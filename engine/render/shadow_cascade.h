#pragma once
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/render/matrix4.h"

namespace engine {

/// What a shadow cascade is fitted to: the camera's pose and lens, how far ahead the shadows
/// reach, and the sun.
struct ShadowFit {
    Vector3 eye;
    /// The camera's rotation (it looks along its +Z).
    Quaternion rotation;
    /// Vertical field of view in degrees; aspect is width / height.
    float fieldOfView = 60;
    float aspect = 1;
    float nearClip = 0.3f;
    /// Metres ahead of the camera whose ground takes shadows.
    float distance = 40;
    /// The way the sunlight travels (any non-zero length).
    Vector3 lightDirection{0, -1, 0};
    /// Texels along each side of the shadow map.
    int resolution = 1024;
    /// Metres toward the sun beyond the box that still cast into it (tall trees, hillsides).
    float casterReach = 60;
};

/// One shadow cascade: an orthographic box along the sunlight round the near part of a camera's
/// view. Its width depends only on the lens and the distance, never on where the camera turns,
/// and its centre moves in whole shadow-map texels, so the shadows on the ground stay put while
/// the camera walks and looks round (no shimmer at their edges). Pure math: no GL.
struct ShadowCascade {
    /// World to light space: a rigid turn and shift, +Z along the sunlight.
    Matrix4 view;
    /// World to the shadow map's clip space (-1..1 on every axis; depth grows away from the sun).
    Matrix4 viewProjection;
    /// World to shadow-map coordinates: u and v 0..1 across the map, depth 0..1.
    Matrix4 texture;
    /// The box's middle in world space.
    Vector3 centre;
    /// Half the box's width in metres.
    float radius = 0;
    /// Texels along each side of the map, and the metres one covers.
    int resolution = 1;
    float texelSize = 0;
    /// The distance the cascade was fitted to: shadows fade out towards it.
    float distance = 0;

    /// The cascade holding every point the camera sees nearer than `fit.distance`, and every caster
    /// up to `fit.casterReach` metres further toward the sun. A resolution below 1 counts as 1.
    static ShadowCascade fit(const ShadowFit& fit);
    /// Where a world point falls on the shadow map: x and y in texels from its corner, z the depth
    /// 0..1.
    Vector3 texelOf(Vector3 world) const;
};

}  // namespace engine
