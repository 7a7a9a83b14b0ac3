#pragma once
#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

class FPSPlayer;

/// What aiming down the sights looks like, on the main camera: the player's `zoomed` decides
/// when; this narrows the camera's field of view by the weapon in hand's magnification, eased
/// in and out, and slows the look by the same factor. A weapon with a second step (the sniper)
/// takes it from the scroll wheel, or when the sights come up again right after they went
/// down (a quick second press); a scoped weapon shows the scope and sways a little, which
/// holding the breath ("Sprint" while scoped) steadies for a few seconds.
class ScopeView : public engine::Behavior {
  public:
    engine::Handle<FPSPlayer> FPSPlayerComponent;
    /// Field of view with the sights down, degrees.
    float baseFieldOfView = 60;
    /// Seconds the zoom takes to settle (95 %) in or out.
    float easeTime = 0.15f;
    /// Seconds after the sights go down within which raising them again takes the next step.
    float stepAgainTime = 0.35f;
    /// The scope's sway in degrees of aim, and its share while the breath is held and while
    /// the hunter catches it again.
    float swayDegrees = 0.3f;
    float heldSway = 0.12f;
    float windedSway = 2;
    /// Seconds the breath can be held, and seconds to get it back after a full hold.
    float breathSeconds = 4;
    float recoverSeconds = 3;

    /// The magnification now (1 with the sights down), eased toward the one asked for.
    float magnification() const { return magnification_; }
    /// The magnification the sights are easing toward.
    float targetMagnification() const { return target_; }
    /// The scope's overlay is up: a scoped weapon aimed, the zoom most of the way in.
    bool scopeShown() const { return scopeShown_; }
    /// The aim's sway this frame (degrees: yaw, pitch), already given to the mouse look.
    engine::Vector2 sway() const { return sway_; }
    bool breathHeld() const { return breathHeld_; }
    /// The step of the weapon's magnifications in use (0 or 1).
    int step() const { return step_; }
    /// Vertical field of view for a magnification: the view's tangent divided by it.
    static float fieldOfViewFor(float baseDegrees, float magnification);

    void onFrame() override;

  private:
    void chooseStep(bool zoomed, float now);
    void updateBreath(float dt);
    void applySway(float now);

    float magnification_ = 1, target_ = 1;
    int step_ = 0;
    bool wasZoomed_ = false, scopeShown_ = false, breathHeld_ = false;
    float unzoomedAt_ = -10, heldFor_ = 0, recovering_ = 0;
    engine::Vector2 sway_;
};
