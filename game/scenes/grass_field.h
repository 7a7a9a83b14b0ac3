#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh_instances.h"
#include "game/scenes/grass_scatter.h"

/// The grass tufts and meadow flowers round the eye, drawn as two instance sets (one draw call
/// each) that gather round whichever camera draws them, where it stands when it draws. The
/// cells near the eye hold their plants, grown when a cell comes within reach and its slot
/// handed on when it falls behind, so walking never allocates; the plants within reach are laid
/// out by cell, each cell a group the renderer culls. Every plant shows near the eye; farther
/// out fewer do (the low ranks last), each shrinking to nothing at the end of its own reach, and
/// none beyond kReach. Only the window builds it: nothing collides with it and nothing in the
/// game reads it.
class GrassField : public engine::Behavior {
  public:
    /// Metres from the viewer past which no plant shows.
    static constexpr float kReach = 40;
    /// Metres within which every plant shows.
    static constexpr float kFullReach = 12;
    /// Metres over which a plant shrinks away before the end of its reach.
    static constexpr float kShrink = 4;

    /// The ground's plants; set before the field wakes.
    std::shared_ptr<const GrassScatter> scatter;
    /// The share of the plants shown (0..1, the quality step's): those of rank below it, so a
    /// thinner field keeps the plants that reach farthest. May change at any frame.
    float density = 1;

    /// How large a plant of `rank` shows `distance` metres from the viewer: 1 near, easing to 0
    /// at the end of its reach (kReach for rank 0, kFullReach for rank 1, closer to kFullReach
    /// than half way for rank 0.5).
    static float sizeAt(float distance, float rank);

    /// Lays the plants out round `eye` (a camera about to draw calls it through the sets; again
    /// for the same eye it does nothing).
    void gatherRound(engine::Vector3 eye);
    const engine::MeshInstances& tufts() const { return *tufts_; }
    const engine::MeshInstances& flowers() const { return *flowers_; }
    /// Cells holding their plants now, and the slots there are for them.
    int grownCells() const;
    int slotCount() const { return static_cast<int>(slots_.size()); }
    /// Bytes of storage the field holds for its plants and instance lists.
    size_t storageBytes() const;

    void onWake() override;

  private:
    struct Slot {
        int cx = 0, cz = 0;
        bool grown = false;
        float low = 0, high = 0;
        std::vector<GrassPlant> plants;
        /// Each plant's pose at full size, in `plants` order.
        std::vector<engine::Matrix4> poses;
    };
    void regrow(int centreX, int centreZ);
    void layOut(engine::Vector3 eye);
    static bool withinReach(int dx, int dz);

    std::vector<Slot> slots_;
    engine::Handle<engine::MeshInstances> tufts_, flowers_;
    bool placed_ = false;
    int centreX_ = 0, centreZ_ = 0;
    engine::Vector3 eye_;
    float laidDensity_ = 1;
};
