#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace engine {

/// What a camera draws behind the scene before drawing it.
enum class CameraClear {
    Sky,         // the environment's sky gradient
    SolidColor,  // backgroundColor
    DepthOnly,   // keeps the picture of the cameras drawn before (view models over the world)
};

/// A view into the scene from its entity's pose, looking along +Z. Every active camera draws,
/// in order of depth (lowest first), the renderers whose layer is in its culling mask.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    /// Near and far clipping distances in metres.
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClear clear = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Drawing order among cameras.
    float depth = 0;
    /// Layers drawn: bit n for layer n.
    uint32_t cullingMask = 0xffffffffu;

    /// Where a world point appears on a screen of `screenSize` pixels seen through this camera:
    /// x and y in pixels from the bottom-left corner (the centre of the view at half the size),
    /// z the distance in metres in front of the camera along its view axis (negative behind it,
    /// where x and y are mirrored and mean nothing on screen).
    Vector3 worldToScreenPoint(Vector3 world, Vector2 screenSize) const;
};

}  // namespace engine
