/*
 * Runs a pool of four particles through simulated frames and compares what it reports with what
 * its mesh renderers show. The tests fill in a burst, emit it, step the runtime and read position,
 * size or material back by particle index. Speed and life get equal lower and upper bounds, so the
 * results do not depend on chance.
 */
#include "engine/render/particle_pool.h"

#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace {

class ParticlePoolTest : public ::testing::Test {
  protected:
    ParticlePoolTest() {
        pool = &runtime.createEntity("Pool").addComponentWith<ParticlePool>([](ParticlePool& p) {
            p.mesh = MeshBuilder().box({}, {1, 1, 1}).build("chip");
            p.capacity = 4;
        });
    }
    // Counts the switched-on renderers of the whole runtime, so a test must not add renderers of
    // its own.
    int shown() {
        int n = 0;
        for (const MeshRenderer* r : runtime.findObjectsOfType<MeshRenderer>()) n += r->enabled();
        return n;
    }
    // Steps of a sixtieth, the count cut to a whole number: 0.5 gives 30 steps.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) runtime.step(1.0f / 60.0f);
    }
    Runtime runtime;
    ParticlePool* pool = nullptr;
};

TEST_F(ParticlePoolTest, ParticlesFlyFallShrinkAndVanishAtTheEndOfTheirLife) {
    ParticleBurst b;
    b.position = {0, 10, 0};
    b.direction = {1, 0, 0};
    b.spreadDegrees = 0;
    b.speedMin = b.speedMax = 2;
    b.lifeMin = b.lifeMax = 1;
    b.sizeStart = 0.2f;
    b.sizeEnd = 0;
    b.gravity = 10;
    b.count = 2;
    pool->emit(b);
    EXPECT_EQ(pool->liveCount(), 2);
    EXPECT_EQ(shown(), 2) << "each live particle drawn, the rest not";
    // After half a second x is 2 x 0.5 = 1, y is 10 - 1.25 = 8.75 and the size is half of 0.2.
    // Stepwise falling strays a little from the formula, hence the wider margin on y.
    seconds(0.5f);
    EXPECT_NEAR(pool->position(0).x, 1, 0.05f) << "2 m/s along the burst's direction";
    EXPECT_NEAR(pool->position(0).y, 10 - 0.5f * 10 * 0.25f, 0.1f) << "falling under gravity";
    EXPECT_NEAR(pool->size(0), 0.1f, 0.01f) << "half way to its end size";
    seconds(0.6f);
    EXPECT_EQ(pool->liveCount(), 0);
    EXPECT_EQ(shown(), 0);
}

TEST_F(ParticlePoolTest, AFullPoolReusesItsOldestAndAMarkHoldsItsSizeBeforeFading) {
    ParticleBurst mark;
    mark.speedMin = mark.speedMax = 0;
    mark.lifeMin = mark.lifeMax = 10;
    mark.sizeStart = 1;
    mark.sizeEnd = 0;
    mark.holdShare = 0.8f;
    // Marks at x = 0 to 5 go into four places, so 0 and 1 give way and 2 is the lowest left.
    for (int i = 0; i < 6; ++i) {
        mark.position = {static_cast<float>(i), 0, 0};
        pool->emit(mark);
    }
    EXPECT_EQ(pool->liveCount(), 4) << "capped at the pool's size";
    float first = 1e9f;
    for (int i = 0; i < 4; ++i) first = std::min(first, pool->position(i).x);
    EXPECT_FLOAT_EQ(first, 2) << "the two oldest made room";
    seconds(7);
    EXPECT_FLOAT_EQ(pool->size(0), 1) << "held for the first 80 % of its life";
    // Now 9 of 10 seconds old: (0.9 - 0.8) / 0.2 is half way through the fade, so half the size.
    seconds(2);
    EXPECT_NEAR(pool->size(0), 0.5f, 0.05f) << "then fading";
    runtime.setTimeScale(0);
    seconds(5);
    EXPECT_EQ(pool->liveCount(), 4) << "a paused game keeps its marks";
}

}  // namespace

TEST_F(ParticlePoolTest, SpritesFaceTheirEyeThinThroughTheirFadeAndAClearEndsThemAll) {
    Entity& eye = runtime.createEntity("Eye");
    eye.transform().setPosition({0, 0, -5});
    const auto thick = makeMaterial("thick", {1, 1, 1, 0.6f});
    const auto thin = makeMaterial("thin", {1, 1, 1, 0.2f});
    pool->faceToward = &eye;
    pool->fade = {thick, thin};
    ParticleBurst b;
    b.position = {3, 0, 0};
    b.speedMin = b.speedMax = 0;
    b.lifeMin = b.lifeMax = 1;
    b.count = 2;
    pool->emit(b);
    seconds(0.2f);
    // The cosine between a particle's +Z and the line from the eye to it; 1 means exactly aligned.
    const auto facing = [&](int i) {
        const Transform& t = runtime.find("Pool " + std::to_string(i))->transform();
        return Vector3::dot(t.forward(), (pool->position(i) - eye.transform().position()).normalized());
    };
    EXPECT_NEAR(facing(0), 1, 1e-4f) << "its +Z points away from the eye: the -Z face is seen";
    EXPECT_EQ(pool->materialOf(0), thick.get()) << "the first half of its life";
    eye.transform().setPosition({3, 5, 0});
    // At 0.2 + 0.4 = 0.6 of its one-second life, a particle is past the switch between the two
    // materials.
    seconds(0.4f);
    EXPECT_NEAR(facing(1), 1, 1e-4f) << "turned after the eye moved";
    EXPECT_EQ(pool->materialOf(1), thin.get()) << "the second half";
    pool->clear();
    EXPECT_EQ(pool->liveCount(), 0);
    EXPECT_EQ(shown(), 0) << "hidden at once";
}
