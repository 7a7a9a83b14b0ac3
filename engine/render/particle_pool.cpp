/*
 * Runs short-lived mesh particles on a fixed ring of slots, each paired with a child object's
 * renderer. onWake makes the slots, emit fills them in turn with randomised starting values, and
 * onFrame ages and moves the live ones; emit and onFrame both use place to write pose, scale and
 * material to the renderer. A life above zero marks a slot as live. Until onWake has run, emit
 * does nothing.
 */
#include "engine/render/particle_pool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// Gives a value in [0, 1): the 24 bits kept fit a float exactly, so it cannot round up to 1. The
// seed must not be zero, which xorshift would never leave.
float ParticlePool::random01() {
    // xorshift32: cheap, and apart from the game's own generator.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticlePool::onWake() {
    particles_.resize(static_cast<size_t>(std::max(capacity, 1)));
    for (size_t i = 0; i < particles_.size(); ++i) {
        Entity& e = runtime().createEntity(entity().name() + " " + std::to_string(i), &transform());
        e.setLayer(layer);
        auto& r = e.addComponentWith<MeshRenderer>([&](MeshRenderer& m) {
            m.mesh = mesh;
            m.material = material;
        });
        r.setEnabled(false);
        particles_[i].renderer = &r;
    }
}

void ParticlePool::emit(const ParticleBurst& burst) {
    if (particles_.empty()) return;
    const Vector3 axis = burst.direction.sqrMagnitude() > 1e-8f ? burst.direction.normalized() : Vector3::up();
    const Quaternion toAxis = Quaternion::fromToRotation(Vector3::up(), axis);
    for (int n = 0; n < burst.count; ++n) {
        Particle& p = particles_[next_];
        // The ring moves on whether or not the slot was live, so a burst larger than the pool
        // overwrites its own first particles.
        next_ = (next_ + 1) % particles_.size();
        // A direction inside the cone: tilt off the axis by up to the spread, at any bearing.
        const float tilt = burst.spreadDegrees * std::sqrt(random01());
        // Tilt first, then bearing: a turn about Y alone would leave the up vector where it is.
        const Vector3 local = Quaternion::euler(0, random01() * 360, 0) * (Quaternion::euler(tilt, 0, 0) * Vector3::up());
        const float speed = burst.speedMin + (burst.speedMax - burst.speedMin) * random01();
        p.position = burst.position;
        p.velocity = toAxis * local * speed;
        p.rotation = burst.orientation * Quaternion::euler(0, random01() * 360, 0);
        p.age = 0;
        // Kept above zero because life both marks the slot live and divides the age.
        p.life = std::max(1e-3f, burst.lifeMin + (burst.lifeMax - burst.lifeMin) * random01());
        p.sizeStart = burst.sizeStart;
        p.sizeEnd = burst.sizeEnd;
        // Below 1, so that size() never divides by zero.
        p.hold = std::clamp(burst.holdShare, 0.0f, 0.999f);
        p.gravity = burst.gravity;
        p.drag = burst.drag;
        p.roll = random01() * 360;
        if (p.renderer) p.renderer->setEnabled(true);
        place(p);
    }
}

float ParticlePool::size(int i) const {
    const Particle& p = particles_[static_cast<size_t>(i)];
    if (p.life <= 0) return 0;
    // With life 2, hold 0.5 and age 1.5 this is (0.75 - 0.5) / 0.5 = 0.5, halfway from sizeStart
    // to sizeEnd.
    const float t = std::clamp((p.age / p.life - p.hold) / (1 - p.hold), 0.0f, 1.0f);
    return p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
}

void ParticlePool::place(Particle& p) {
    if (!p.renderer) return;
    Transform& t = p.renderer->transform();
    Quaternion rotation = p.rotation;
    if (const Entity* eye = faceToward.get()) {
        const Vector3 away = p.position - eye->transform().position();
        if (away.sqrMagnitude() > 1e-10f) {
            rotation = Quaternion::lookRotation(away, eye->transform().up()) * Quaternion::euler(0, 0, p.roll);
        }
    }
    t.setPositionAndRotation(p.position, rotation);
    // The index comes from the address, so p must be an element of particles_, not a copy.
    const int i = static_cast<int>(&p - particles_.data());
    const float s = size(i);
    t.setLocalScale({s, s, s});
    if (!fade.empty()) {
        const Material* m = materialOf(i);
        if (p.renderer->material.get() != m) {
            for (const auto& f : fade) {
                if (f.get() == m) p.renderer->material = f;
            }
        }
    }
}

const Material* ParticlePool::materialOf(int i) const {
    const Particle& p = particles_[static_cast<size_t>(i)];
    if (fade.empty() || p.life <= 0) return material.get();
    // With three materials, life 3 and age 1.5 this is 0.5 * 3 = 1.5, so step 1, the second
    // material.
    const size_t step = static_cast<size_t>(p.age / p.life * static_cast<float>(fade.size()));
    return fade[std::min(step, fade.size() - 1)].get();
}

void ParticlePool::clear() {
    for (Particle& p : particles_) {
        p.life = 0;
        if (p.renderer) p.renderer->setEnabled(false);
    }
}

int ParticlePool::liveCount() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life > 0; }));
}

void ParticlePool::onFrame() {
    const float dt = time().deltaTime;
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        if (p.life <= 0) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.life = 0;
            if (p.renderer) p.renderer->setEnabled(false);
            continue;
        }
        // The clamp stops a long frame from reversing the flight: drag 2 over 0.6 s would give a
        // factor of -0.2.
        p.velocity = p.velocity * std::max(0.0f, 1 - p.drag * dt) + Vector3{0, -p.gravity * dt, 0};
        p.position = p.position + p.velocity * dt;
        place(p);
    }
}

}  // namespace engine
