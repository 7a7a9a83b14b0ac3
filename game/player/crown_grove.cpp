/*
 * Sorts trees into a hashed grid and keeps crown entities only round two moving points, the camera
 * and the player. A tree stores just an index from addShape, so its shape must be there before the
 * tree is raised. When either point changes cell, onFrame starts a new numbered pass: standAround
 * marks the near trees and raises missing crowns, then a sweep destroys the crowns whose mark is
 * older.
 */
#include "game/player/crown_grove.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/camera_control.h"

int CrownGrove::addShape(std::vector<Ball> balls) {
    shapes_.push_back(std::move(balls));
    return static_cast<int>(shapes_.size()) - 1;
}

void CrownGrove::addTree(engine::Entity& tree, int shape) {
    // The index is taken before the tree is appended below, so it names the slot the tree is about
    // to get.
    cells_[cellOf(tree.transform().position())].push_back(static_cast<int>(trees_.size()));
    trees_.push_back({&tree, shape, {}, 0});
}

int CrownGrove::crownsStanding() const {
    return static_cast<int>(standing_.size());
}

// Rounding down keeps negative cells full size: x = -5 gives cell -1, where truncation would fold
// it into cell 0. The mask stops a negative z from overwriting x in the upper 32 bits.
CrownGrove::CellKey CrownGrove::cellOf(engine::Vector3 p) {
    const auto x = static_cast<int64_t>(std::floor(p.x / kCell)), z = static_cast<int64_t>(std::floor(p.z / kCell));
    return (x << 32) ^ (z & 0xFFFFFFFF);
}

void CrownGrove::onStart() {
    camera_ = runtime().findObjectOfType<CameraControl>();
    onFrame();
}

// Runs before the camera's own frame (the forest is built before the player), so the crowns
// stand where the eye is about to go.
void CrownGrove::onFrame() {
    if (!camera_ || !camera_->playerObj) return;
    const CellKey eye = cellOf(camera_->transform().position()),
                  player = cellOf(camera_->playerObj->transform().position());
    // Key 0 is a real cell, so placed_ forces the first placement even when both keys equal their
    // initial 0.
    if (placed_ && eye == cameraCell_ && player == playerCell_) return;
    placed_ = true;
    cameraCell_ = eye;
    playerCell_ = player;
    ++pass_;
    standAround(eye);
    standAround(player);
    // Crowns no longer near either go; the ones just raised were marked by this pass.
    std::erase_if(standing_, [&](int i) {
        Tree& t = trees_[static_cast<size_t>(i)];
        if (t.seen == pass_) return false;
        if (t.crown) runtime().destroy(*t.crown);
        t.crown = nullptr;
        return true;
    });
}

void CrownGrove::standAround(CellKey centre) {
    // Undoes cellOf; the narrowing cast brings back the sign of z.
    const int64_t cx = centre >> 32, cz = static_cast<int32_t>(centre & 0xFFFFFFFF);
    for (int64_t dz = -1; dz <= 1; ++dz) {
        for (int64_t dx = -1; dx <= 1; ++dx) {
            const auto cell = cells_.find(((cx + dx) << 32) ^ ((cz + dz) & 0xFFFFFFFF));
            if (cell == cells_.end()) continue;
            for (int i : cell->second) {
                Tree& t = trees_[static_cast<size_t>(i)];
                // The two neighbourhoods may overlap: a tree met twice already has its crown, so
                // it is only marked again.
                if (!t.crown && t.tree) {
                    raise(t);
                    standing_.push_back(i);
                }
                t.seen = pass_;
            }
        }
    }
}

void CrownGrove::raise(Tree& t) {
    engine::Entity& crown = runtime().createEntity("Crown", &t.tree->transform());
    crown.setLayer(layer);
    for (const Ball& ball : shapes_[static_cast<size_t>(t.shape)]) {
        auto& sphere = crown.addComponent<engine::SphereCollider>();
        sphere.setRadius(ball.radius);
        sphere.setCenter(ball.centre);
        // Only rays ask for the crowns: nothing touches a tree's top.
        sphere.setQueryOnly(true);
    }
    t.crown = &crown;
}
