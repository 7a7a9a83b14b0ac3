#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"
#include "game/art/npc_pose.h"

/// The objects an NPC is drawn with. The root stands on the ground facing +Z; the body turns
/// about the hips and carries the legs, the arms and the rifle.
struct NpcParts {
    engine::Entity* root = nullptr;
    engine::Entity* body = nullptr;
    /// Left, right.
    std::array<engine::Entity*, 2> legs{};
    std::array<engine::Entity*, 2> arms{};
    engine::Entity* rifle = nullptr;
};

/// Builds the levels' people from a few procedural meshes per look (body with head and hat, leg,
/// arm, rifle), shared by every NPC of that look, and poses them. The looks: "ranger" (khaki
/// shirt, green trousers, wide-brimmed hat, wood-stocked rifle) and "poacher" (dark camouflage
/// jacket, knit cap and face mask, black rifle with a scope).
class NpcModel {
  public:
    static constexpr const char* kBody = "Body";
    static constexpr std::array<const char*, 2> kLegs{"LegL", "LegR"};
    static constexpr std::array<const char*, 2> kArms{"ArmL", "ArmR"};
    static constexpr const char* kRifle = "Rifle";
    /// The look drawn for a name no look has.
    static constexpr const char* kDefaultLook = "ranger";

    /// True when `look` names one of the looks.
    static bool hasLook(std::string_view look);
    /// A standing NPC model named `name` at the origin (or under parent), in `look` (the
    /// default look, with a warning, for a name no look has).
    static NpcParts build(engine::Runtime& runtime, const std::string& name, std::string_view look,
                          engine::Transform* parent = nullptr);
    /// The parts under a model's root, found by name (a part that is gone reads as null).
    static NpcParts find(engine::Entity& root);
    /// Turns and moves the parts to the pose; parts that are gone are skipped.
    static void apply(const NpcParts& parts, const NpcPose& pose);
};
