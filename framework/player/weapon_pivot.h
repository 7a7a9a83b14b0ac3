#pragma once
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"

namespace fw {

/// The aim pivot the weapon in hand hangs from. Its states say how the aim moves apart from the
/// view, which decides how strongly the player's crosshair is drawn; the scene (or the weapon
/// code) sets them.
class WeaponPivot : public engine::Behavior {
public:
    /// Dead-zone aiming also while aiming down the sights.
    bool deadzoneZooming = false;
    /// Dead-zone aiming while looking around unzoomed.
    bool deadzoneLooking = false;
    /// The weapon leads the view's sway instead of trailing it.
    bool swayLeadingMode = false;
    /// The object turned by the pivot; its forward direction is where the weapon points. None:
    /// the pivot's own object.
    engine::Handle<engine::Entity> childTransform;
};

}  // namespace fw
