// Our queries beside raw Bullet calls on the same world: 10,000 boxes, spheres and capsules
// over a 257 x 257 heightfield (1 m cells). The raw side uses Bullet's stock result callbacks
// with filtering switched off; ours adds layer and trigger filters, one-hit-per-collider
// bookkeeping and the hit records.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

namespace {

using engine::Vector3;

// 257 samples a side make 256 cells, so positions drawn from 0 to kSamples - 1 stay on the
// terrain.
constexpr int kSamples = 257;
constexpr int kShapes = 10000;
constexpr int kQueries = 1024;
constexpr float kRayLength = 100;
constexpr float kSweepLength = 5;
constexpr float kSweepRadius = 0.3f;

// The terrain's height as a formula, always within 8 m of zero. It fills the heightfield at whole
// metres and also places shapes and queries between samples, where it can differ a little from the
// surface Bullet interpolates.
float groundHeight(float x, float z) {
    return 6 * std::sin(x * 0.05f) * std::cos(z * 0.043f) + 2 * std::sin(z * 0.11f);
}

struct Query {
    Vector3 origin;
    Vector3 direction;  // unit
};

// Built once: every benchmark below queries the same world.
struct Scene {
    engine::Runtime runtime;
    engine::PhysicsWorld* physics = nullptr;
    std::vector<Query> rays;    // 100 m, down-slanting over the terrain
    std::vector<Query> sweeps;  // 5 m, near the ground

    Scene() {
        physics = &runtime.addSystem(std::make_unique<engine::PhysicsWorld>());
        // One generator feeds shapes, rays and sweeps in turn, so an extra draw anywhere changes
        // everything after it and makes timings hard to compare with earlier ones.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(0, kSamples - 1), unit(-1, 1), size(0.4f, 2.0f);
        {
            // The batch closes with this block, before overlapSphere below asks about the shapes.
            engine::Runtime::WakeBatch batch(runtime);
            std::vector<float> heights(kSamples * kSamples);
            for (int z = 0; z < kSamples; ++z) {
                for (int x = 0; x < kSamples; ++x)
                    heights[z * kSamples + x] = groundHeight(float(x), float(z));
            }
            runtime.createEntity("terrain").addComponent<engine::TerrainCollider>().setHeights(
                kSamples, kSamples, std::move(heights));
            for (int i = 0; i < kShapes; ++i) {
                engine::Entity& e = runtime.createEntity("shape");
                float x = across(rng), z = across(rng);
                // Centres sit 0.4 to 2 m above the ground, so shapes may sink into the terrain or
                // each other. None gets a RigidBody, so the overlaps push nothing apart.
                e.transform().setPosition({x, groundHeight(x, z) + size(rng), z});
                // Taking the kinds in turn gives 3,334 boxes, 3,333 spheres and 3,333 capsules.
                // Sphere radii come out at 0.2 to 1 m, capsule radii at 0.12 to 0.6 m.
                switch (i % 3) {
                    case 0:
                        e.addComponent<engine::BoxCollider>().setSize({size(rng), size(rng), size(rng)});
                        break;
                    case 1:
                        e.addComponent<engine::SphereCollider>().setRadius(size(rng) * 0.5f);
                        break;
                    default:
                        e.addComponent<engine::CapsuleCollider>().setRadius(size(rng) * 0.3f);
                        break;
                }
            }
        }
        for (int i = 0; i < kQueries; ++i) {
            float x = across(rng), z = across(rng);
            // The y part lies between -0.3 and -0.8 before normalising, so the vector is never
            // zero and always points down. The flattest case, (1, -0.3, 1), normalises to y of
            // about -0.21 and still drops some 20.7 m over the 100 m ray, just more than its 20 m
            // starting height.
            Vector3 d = Vector3{unit(rng), -0.3f - 0.5f * std::abs(unit(rng)), unit(rng)}.normalized();
            rays.push_back({{x, groundHeight(x, z) + 20, z}, d});
        }
        // Sweeps start clear of everything: one that starts inside a shape is not a hit for us
        // and would let Bullet's own callback stop early.
        while (sweeps.size() < kQueries) {
            float x = across(rng), z = across(rng);
            Vector3 at{x, groundHeight(x, z) + 1.0f, z};
            // A rejected spot is drawn again, so the list always ends up with 1,024 sweeps.
            if (!physics->overlapSphere(at, kSweepRadius, engine::PhysicsWorld::kAllLayers).empty()) continue;
            sweeps.push_back({at, Vector3{unit(rng), 0, unit(rng)}.normalized()});
        }
        runtime.step(1.0f / 60);
    }
    // The Bullet world inside `physics` itself, so both sides of each pair search the same shapes
    // and the same broadphase.
    btCollisionWorld& bullet() { return engine::physicsWorldImpl(*physics).world; }
};

// Built by whichever benchmark calls it first, ahead of that benchmark's timed loop, then shared
// for the rest of the process, along with any bodies dropBodies() has added.
Scene& scene() {
    static Scene s;
    return s;
}

btVector3 bt(Vector3 v) {
    return {v.x, v.y, v.z};
}

// Bullet's default needsCollision compares collision groups and masks; this one lets every proxy
// through. It works for ray and convex sweep callbacks alike because both declare the same virtual
// function.
template <class Base>
struct Unfiltered : Base {
    using Base::Base;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

void BM_RaycastOurs(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // Cycles through the 1,024 prepared rays, so no random numbers are drawn while the clock
        // runs.
        const Query& q = s.rays[i++ % s.rays.size()];
        auto hit = s.physics->raycast(q.origin, q.direction, kRayLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // A share per iteration, because the library may choose a different iteration count for each
    // side. Close figures from ours and raw Bullet show that both did the same work.
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastOurs);

void BM_RaycastRawBullet(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Query& q = s.rays[i++ % s.rays.size()];
        btVector3 from = bt(q.origin), to = bt(q.origin + q.direction * kRayLength);
        Unfiltered<btCollisionWorld::ClosestRayResultCallback> cb(from, to);
        // Bullet's default is no flags; the engine's constant is used here instead.
        cb.m_flags = engine::detail::kRayFlags;
        s.bullet().rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastRawBullet);

void BM_RaycastAllOurs(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Query& q = s.rays[i++ % s.rays.size()];
        auto all = s.physics->raycastAll(q.origin, q.direction, kRayLength);
        hits += all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["hits/ray"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastAllOurs);

void BM_RaycastAllRawBullet(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Query& q = s.rays[i++ % s.rays.size()];
        btVector3 from = bt(q.origin), to = bt(q.origin + q.direction * kRayLength);
        // Records every reported hit without shortening the ray. Two terrain triangles crossed by
        // one ray can make two entries, so this count may exceed ours, which keeps one hit per
        // collider.
        Unfiltered<btCollisionWorld::AllHitsRayResultCallback> cb(from, to);
        cb.m_flags = engine::detail::kRayFlags;
        s.bullet().rayTest(from, to, cb);
        hits += size_t(cb.m_collisionObjects.size());
        benchmark::DoNotOptimize(cb.m_hitFractions);
    }
    state.counters["hits/ray"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastAllRawBullet);

void BM_SphereCastOurs(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Query& q = s.sweeps[i++ % s.sweeps.size()];
        auto hit = s.physics->sphereCast(q.origin, kSweepRadius, q.direction, kSweepLength);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(BM_SphereCastOurs);

void BM_SphereCastRawBullet(benchmark::State& state) {
    Scene& s = scene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Query& q = s.sweeps[i++ % s.sweeps.size()];
        btVector3 from = bt(q.origin), to = bt(q.origin + q.direction * kSweepLength);
        // Lives on the stack, so the raw side pays for no heap allocation. A sphere looks the same
        // at any angle, so both transforms use the identity rotation.
        btSphereShape sphere(kSweepRadius);
        Unfiltered<btCollisionWorld::ClosestConvexResultCallback> cb(from, to);
        s.bullet().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(BM_SphereCastRawBullet);

// The once-per-frame check of every collider against its transform.
void BM_SyncTransforms(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) s.physics->syncTransforms();
    // Makes the rate one of colliders per second: the terrain and 10,000 shapes, plus the 20
    // bodies if they were dropped earlier.
    state.SetItemsProcessed(state.iterations() * int64_t(s.physics->colliderCount()));
}
BENCHMARK(BM_SyncTransforms)->Unit(benchmark::kMicrosecond);

void dropBodies(Scene& s) {
    // The library may call a benchmark function several times while settling on an iteration
    // count, and two benchmarks use the bodies. Without this flag each call would add 20 more.
    static bool dropped = false;
    if (dropped) return;
    dropped = true;
    for (int i = 0; i < 20; ++i) {
        engine::Entity& e = s.runtime.createEntity("body");
        // A row from x = 10 to x = 67, 3 m apart and far above the terrain's 8 m limit, so the
        // bodies start clear of the ground and of each other.
        e.transform().setPosition({10.0f + 3 * float(i), 40, 128});
        e.addComponent<engine::SphereCollider>().setRadius(0.1f);
        e.addComponent<engine::RigidBody>();
    }
}

// One fixed step of the whole world (check transforms, simulate, write back, events) with 20
// bodies falling among the 10,000 resting shapes.
void BM_FixedStepOurs(benchmark::State& state) {
    Scene& s = scene();
    dropBodies(s);
    // Called directly rather than through Runtime::step, so each pass is exactly one physics step.
    for (auto _ : state) s.physics->onFixedStep(s.runtime, 0.02f);
}
BENCHMARK(BM_FixedStepOurs)->Unit(benchmark::kMicrosecond);

void BM_FixedStepRawBullet(benchmark::State& state) {
    Scene& s = scene();
    dropBodies(s);
    auto& world = static_cast<btDiscreteDynamicsWorld&>(s.bullet());
    // Zero substeps makes Bullet simulate the given 0.02 s as one step. Otherwise it would save up
    // time and cut it into its own 1/60 s steps.
    for (auto _ : state) world.stepSimulation(0.02f, 0);
}
BENCHMARK(BM_FixedStepRawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
