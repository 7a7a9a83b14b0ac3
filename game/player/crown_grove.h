#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
}
class CameraControl;

/// The balls round the trees' crowns that stop the orbiting camera, kept only on the trees near
/// the camera and the player: the map has some 7,000 of them, and each is a collider of its own.
/// The trees are sorted into square cells; the crowns stand on every tree of the cells round the
/// camera's cell and the player's (so on every tree within `kCell` metres of either) and go from
/// a tree once neither is near it. Crowns sit on the crown layer as child "Crown" objects of
/// their tree, as when every tree carried one.
class CrownGrove : public engine::Component {
public:
    /// A crown ball in the tree's own space.
    struct Ball {
        engine::Vector3 centre;
        float radius = 0;
    };
    /// Side of a cell, metres: the orbiting camera never strays this far from the player in a
    /// frame, nor the eye from where it stood the frame before.
    static constexpr float kCell = 32;

    /// The layer the crowns go on.
    int layer = 0;

    /// A crown shape (its balls), shared by every tree of one model; its index.
    int addShape(std::vector<Ball> balls);
    /// A tree carrying crown shape `shape` (standing where it stands now).
    void addTree(engine::Entity& tree, int shape);

    /// How many trees carry their crown now.
    int crownsStanding() const;

    void onStart() override;
    void onFrame() override;

private:
    struct Tree {
        engine::Handle<engine::Entity> tree;
        int shape = 0;
        engine::Handle<engine::Entity> crown;
        /// Last frame's pass that found it near.
        uint64_t seen = 0;
    };
    using CellKey = int64_t;
    static CellKey cellOf(engine::Vector3 p);
    void standAround(CellKey centre);
    void raise(Tree& t);

    std::vector<std::vector<Ball>> shapes_;
    std::vector<Tree> trees_;
    std::unordered_map<CellKey, std::vector<int>> cells_;
    std::vector<int> standing_;
    engine::Handle<CameraControl> camera_;
    CellKey cameraCell_ = 0, playerCell_ = 0;
    bool placed_ = false;
    uint64_t pass_ = 0;
};
