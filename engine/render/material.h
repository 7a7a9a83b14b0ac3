#pragma once
#include <memory>
#include <string>

#include "engine/core/math/color.h"

namespace engine {

/// How a surface takes light. The final colour is vertex colour x `color`, lit by the sun and
/// the ambient light unless unlit, plus `emission`, then fogged. Renderers sharing a mesh and
/// a material are drawn together in one instanced call, so share materials by pointer.
struct Material {
    std::string name;
    Color color = Color::white();
    /// Added after lighting: glowing parts (a muzzle flash, a lit sign).
    Color emission = Color::clear();
    /// 0 = matte; higher values add a soft sun highlight.
    float specular = 0;
    /// Ignores sun and ambient: the colour shows as painted.
    bool unlit = false;
    /// Blended by alpha and drawn after the opaque surfaces, without writing depth.
    bool transparent = false;
    /// Fog leaves it alone (sky props, view models that sit in front of the camera).
    bool fogged = true;
    /// 0 = smooth; up to 1 a fine grain in world space darkens and lightens the vertex colour
    /// (the ground's soil and blades), fading out with distance so far ground stays calm.
    float detail = 0;
    /// 0 = still; higher values tilt the normal by moving ripples (a lake's surface).
    float ripple = 0;
    /// 0 = rigid; metres the model's points move in the wind per metre above its base.
    float sway = 0;
    /// Seen from both sides: one triangle serves as both faces of a thin blade (half the
    /// vertices of two back to back), lit alike on either side by its normal.
    bool doubleSided = false;
};

/// A shared material with the given colour.
std::shared_ptr<const Material> makeMaterial(std::string name, Color color);
/// A shared material with these settings: `makeMaterial({.name = "tree", .sway = 0.012f})`.
std::shared_ptr<const Material> makeMaterial(Material settings);

}  // namespace engine
