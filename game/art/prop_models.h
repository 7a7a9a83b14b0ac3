#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

/// The procedural meshes of the woods and of the level's objects, each built once and shared
/// (every tree of a kind is one instanced draw). Sizes in metres; each stands on its origin.
class PropModels {
  public:
    static std::shared_ptr<const engine::Mesh> conifer();
    static std::shared_ptr<const engine::Mesh> broadleaf();
    /// Cheap stand-ins for trees far away (a single cone, a single crown).
    static std::shared_ptr<const engine::Mesh> farConifer();
    static std::shared_ptr<const engine::Mesh> farBroadleaf();
    /// A ball in a model's own metres.
    struct CrownBall {
        engine::Vector3 centre;
        float radius = 0;
    };
    /// Balls that together hold the whole crown of a tree model ("conifer", "broadleaf", the
    /// levels' "tree") as drawn near; empty for models without a crown.
    static std::span<const CrownBall> crown(std::string_view model);
    /// Metres beyond which trees show their stand-ins.
    static constexpr float kFarTreeDistance = 45;
    static std::shared_ptr<const engine::Mesh> bush();
    static std::shared_ptr<const engine::Mesh> rock();
    static std::shared_ptr<const engine::Mesh> grass();
    /// The ground cover scattered round the player: a tuft of four blades (four triangles), and
    /// a clump of meadow flowers (yellow, white and violet heads on thin stems). Both about
    /// 0.4 m tall, greener at the tips.
    static std::shared_ptr<const engine::Mesh> grassTuft();
    static std::shared_ptr<const engine::Mesh> meadowFlowers();
    static std::shared_ptr<const engine::Mesh> log();
    /// The red explosive barrel.
    static std::shared_ptr<const engine::Mesh> barrel();
    /// The pointer arrow that floats over a target, tip down.
    static std::shared_ptr<const engine::Mesh> arrow();
    /// Unlit and always bright, for the pointer arrow.
    static std::shared_ptr<const engine::Material> arrowMaterial();
    /// A flat disc of water, 1 m across at scale 1, its surface at the origin.
    static std::shared_ptr<const engine::Mesh> water();
    /// Clear blue, see-through, with a sun glint.
    static std::shared_ptr<const engine::Material> waterMaterial();
    /// Trees and bushes: their vertex colours, swaying a little in the wind.
    static std::shared_ptr<const engine::Material> treeMaterial();
    /// Tufts and flowers: their vertex colours, bending in the same wind as the trees, more.
    static std::shared_ptr<const engine::Material> groundCoverMaterial();
};
