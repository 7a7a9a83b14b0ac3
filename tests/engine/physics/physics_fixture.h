/*
 * Gives physics tests a runtime with a physics world in it, and short ways to fill, step and query
 * that world. The placing helpers create a named entity, add one collider and return it, so a test
 * can adjust it further or reach its entity. Time moves only when a test calls frames. Ray results
 * are reduced to entity names, which lets tests compare plain strings.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

// A runtime with a physics world, stepping a fixed 1/60 s clock, and helpers to place colliders.
class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : physics(runtime.addSystem(std::make_unique<engine::PhysicsWorld>())) {}

    engine::BoxCollider& box(const std::string& name, engine::Vector3 at,
                             engine::Vector3 size = engine::Vector3::one(), int layer = 0) {
        engine::Entity& e = runtime.createEntity(name);
        e.setLayer(layer);
        e.transform().setPosition(at);
        auto& c = e.addComponent<engine::BoxCollider>();
        c.setSize(size);
        return c;
    }
    engine::SphereCollider& sphere(const std::string& name, engine::Vector3 at, float radius = 0.5f) {
        engine::Entity& e = runtime.createEntity(name);
        e.transform().setPosition(at);
        auto& c = e.addComponent<engine::SphereCollider>();
        c.setRadius(radius);
        return c;
    }
    // A gentle terrain over [0, 64] x [0, 64] with 1 m cells, heights from height(x, z).
    static float height(float x, float z) { return 1.5f * std::sin(x * 0.2f) + 0.04f * z; }
    engine::TerrainCollider& terrain(const std::string& name = "terrain") {
        // 65 samples a side enclose 64 cells.
        constexpr int n = 65;
        std::vector<float> h(n * n);
        for (int z = 0; z < n; ++z) {
            // Row by row along z, with x running fastest.
            for (int x = 0; x < n; ++x) h[z * n + x] = height(float(x), float(z));
        }
        auto& t = runtime.createEntity(name).addComponent<engine::TerrainCollider>();
        t.setHeights(n, n, std::move(h));
        return t;
    }
    void frames(int n) {
        // Sixty calls make one simulated second.
        for (int i = 0; i < n; ++i) runtime.step(1.0f / 60);
    }
    // The entity name the ray hits first, or "" for none.
    std::string firstHit(engine::Vector3 origin, engine::Vector3 dir,
                         float distance = engine::PhysicsWorld::kMaxDistance,
                         engine::LayerMask layers = engine::PhysicsWorld::kDefaultLayers,
                         bool triggers = true) {
        auto hit = physics.raycast(origin, dir, distance, layers, triggers);
        // A miss gives the same result as a hit on an entity with an empty name, so test entities
        // need real names.
        return hit ? hit->entity()->name() : "";
    }
    static std::vector<std::string> names(const std::vector<engine::RaycastHit>& hits) {
        std::vector<std::string> out;
        // Keeps the order of the hits, so a test can check sorting too.
        for (const auto& h : hits) out.push_back(h.entity()->name());
        return out;
    }

    // Must stay declared above physics: members are built in this order, and the reference is
    // bound to what runtime.addSystem returns.
    engine::Runtime runtime;
    engine::PhysicsWorld& physics;
};
