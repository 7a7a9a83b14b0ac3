#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer;
class Transform;

/// One burst of particles: where, which way, how fast, how long and how large.
struct ParticleBurst {
    Vector3 position;
    /// The middle of the cone they leave in (need not be normalised), and its half-angle.
    Vector3 direction = Vector3::up();
    float spreadDegrees = 30;
    /// Metres a second, and seconds of life, each drawn between the two.
    float speedMin = 1, speedMax = 2;
    float lifeMin = 0.5f, lifeMax = 1;
    /// Scale of the pool's mesh at birth and at the end of life.
    float sizeStart = 0.05f, sizeEnd = 0;
    /// Share of the life the size holds before it eases to sizeEnd (marks that stay, then go).
    float holdShare = 0;
    /// Metres a second squared downward, and the share of speed lost each second.
    float gravity = 0;
    float drag = 0;
    /// The particles' turn before a random twist about their own up axis (marks lie on the
    /// surface hit: turn +Y onto its normal).
    Quaternion orientation = Quaternion::identity();
    int count = 1;
};

/// A fixed number of particles of one look (the pool's mesh and material), all drawn in one
/// instanced batch. `emit` takes free particles, or the oldest when every one is in use, so
/// nothing is allocated after the pool wakes: its particles are child objects made then. Each
/// particle flies (gravity, drag), changes size over its life and is hidden when it ends.
/// Scaled time: a paused game freezes them. Its own random sequence, so effects never change
/// the game's. Game thread.
class ParticlePool : public Behavior {
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;
    /// Particles alive at most; set before the pool wakes.
    int capacity = 32;
    /// Layer of the particle objects (which cameras draw them).
    int layer = 0;
    /// When set, every particle turns its -Z face to this object (the camera) each frame, at
    /// a roll of its own: flat sprites seen face on. None: the burst's orientation.
    Handle<Entity> faceToward;
    /// Materials each particle steps through over its life, evenly (the first at birth, the
    /// last near its end): smoke that thins as it goes. Empty: `material` throughout.
    std::vector<std::shared_ptr<const Material>> fade;

    void emit(const ParticleBurst& burst);
    /// Ends every live particle at once, hiding it (a screen that must be left clean).
    void clear();
    /// Particles alive now.
    int liveCount() const;
    /// Where live particle i is and how large (for tests and tools); i < capacity.
    bool live(int i) const { return particles_[static_cast<size_t>(i)].life > 0; }
    Vector3 position(int i) const { return particles_[static_cast<size_t>(i)].position; }
    float size(int i) const;
    /// The material live particle i is drawn with now; i < capacity.
    const Material* materialOf(int i) const;

    void onWake() override;
    void onFrame() override;

private:
    struct Particle {
        Vector3 position, velocity;
        Quaternion rotation;
        float age = 0, life = 0, sizeStart = 0, sizeEnd = 0, hold = 0, gravity = 0, drag = 0, roll = 0;
        Handle<MeshRenderer> renderer;
    };
    float random01();
    void place(Particle& p);

    std::vector<Particle> particles_;
    size_t next_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace engine
