#pragma once
#include "engine/core/math/vector3.h"

namespace engine {

// Polygon flag of walkable ground: the bake sets it, every query filter asks for it.
constexpr unsigned short kNavWalkFlag = 0x01;
// Area id of ground polygons (Detour's own ids; one area, one cost).
constexpr unsigned char kNavGroundArea = 0;

// Our axes and Recast's agree (+Y up, x/y/z in that order), so points pass through unchanged.
inline Vector3 fromDetour(const float* p) {
    return {p[0], p[1], p[2]};
}
inline void toDetour(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace engine
