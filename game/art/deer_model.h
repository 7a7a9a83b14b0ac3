#pragma once
#include <array>
#include <string>

#include "engine/core/runtime.h"
#include "game/art/deer_pose.h"

/// The objects a deer is drawn with. The root stands on the ground facing +Z; the head is an
/// object of its own (it can be shot, and it goes when the deer dies), and a stag's antlers
/// sit on it.
struct DeerParts {
    engine::Entity* root = nullptr;
    engine::Entity* body = nullptr;
    /// Front left, front right, hind left, hind right.
    std::array<engine::Entity*, 4> legs{};
    engine::Entity* neck = nullptr;
    engine::Entity* head = nullptr;
    /// Only on stags.
    engine::Entity* antlers = nullptr;
};

/// Builds deer from a few shared procedural meshes (body, leg, neck, head, antlers) and poses
/// them.
class DeerModel {
public:
    /// Object names of the parts, so components can find them under the root.
    static constexpr const char* kBody = "Body";
    static constexpr const char* kNeck = "Neck";
    static constexpr const char* kHead = "Head";
    static constexpr const char* kAntlers = "Antlers";
    static constexpr std::array<const char*, 4> kLegs{"LegFL", "LegFR", "LegHL", "LegHR"};
    /// Metres beyond which each part draws a stand-in of a quarter of its triangles (a deer
    /// there is a few dozen pixels tall; a view of a lower detail share switches nearer).
    static constexpr float kFarDistance = 60;

    /// A standing deer named `name` at the world origin (or under parent), antlers on a stag.
    static DeerParts build(engine::Runtime& runtime, const std::string& name, bool stag,
                           engine::Transform* parent = nullptr);
    /// The parts under a deer's root, found by name (a part that is gone reads as null).
    static DeerParts find(engine::Entity& root);
    /// Turns and moves the parts to the pose; parts that are gone are skipped.
    static void apply(const DeerParts& parts, const DeerPose& pose);
};
