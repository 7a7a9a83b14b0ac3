#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/render/mesh.h"

/// Where a weapon model sits and how it kicks, beside its mesh.
struct WeaponModelInfo {
    std::string_view name;
    std::shared_ptr<const engine::Mesh> mesh;
    /// The muzzle in the model's space (origin at the grip, barrel along +Z); zero for the
    /// grenade, which has none.
    engine::Vector3 muzzle;
    /// Where the model rests in front of the first-person camera, in the camera's space.
    engine::Vector3 viewOffset;
    /// How far back (metres) and up (degrees) one shot throws it.
    float recoilBack = 0;
    float recoilPitch = 0;
};

/// The seven weapons drawn from code: first-person view models, and the same meshes on the
/// store's turntable. Built once on first use.
class WeaponModels {
public:
    /// Every weapon, in slot order ("M1911" ... "Frag Grenade").
    static const std::vector<WeaponModelInfo>& all();
    /// The weapon of that name (names compare exactly); null for an unknown name.
    static const WeaponModelInfo* find(std::string_view name);
    /// The flash shown at the muzzle for a moment after each shot (a glowing star).
    static std::shared_ptr<const engine::Mesh> muzzleFlash();
};
