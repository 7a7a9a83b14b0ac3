#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace fw {

class MouseLook;

/// Lets the weapon lag behind the view: turning pushes it the other way by up to `maxSway`
/// metres and it springs back. Sits on the weapon object and moves it in its parent's space.
/// The camera disables it in third person and zeroes it on the way back.
class GunSway : public engine::Behavior {
public:
    /// Metres per degree turned this frame.
    float swayAmount = 0.0015f;
    float maxSway = 0.03f;
    /// Rate at which the sway follows its goal.
    float swaySpeed = 8;

    /// The current lag in metres, sideways and upward.
    float localSide = 0;
    float localRaise = 0;

    engine::Handle<MouseLook> MouseLookComponent;

    void onStart() override;
    void onFrame() override;

private:
    engine::Vector3 restPosition_;
};

}  // namespace fw
