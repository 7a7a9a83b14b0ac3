#pragma once
#include <memory>

#include "engine/render/mesh.h"

/// The hunter as others (and the third-person camera) see him: boots, trousers, a camouflage
/// jacket, a capped head and his arms raised to hold a weapon at the chest; 1.8 m tall,
/// standing on the origin and facing +Z.
class PlayerBodyModel {
public:
    /// Where the weapon's grip sits in his right hand (a weapon model's origin is its grip).
    static constexpr engine::Vector3 kWeaponGrip{0.16f, 1.17f, 0.42f};
    static std::shared_ptr<const engine::Mesh> mesh();
};
