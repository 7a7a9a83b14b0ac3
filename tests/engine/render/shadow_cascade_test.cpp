#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/shadow_cascade.h"

using namespace engine;

namespace {

// Morning sun, high in the south-east, as a game might set it.
const Vector3 kSunlight = Vector3{-0.38f, -0.74f, 0.55f}.normalized();

ShadowFit looking(Vector3 eye, float pitch, float yaw, float fieldOfView = 60) {
    ShadowFit f;
    f.eye = eye;
    f.rotation = Quaternion::euler(pitch, yaw, 0);
    f.fieldOfView = fieldOfView;
    f.aspect = 16.0f / 9.0f;
    f.distance = 40;
    f.lightDirection = kSunlight;
    f.resolution = 1024;
    return f;
}

// The corners of the part of the view that takes shadows, in world space.
std::vector<Vector3> viewCorners(const ShadowFit& f) {
    std::vector<Vector3> corners;
    const float up = std::tan(f.fieldOfView * 0.5f * 3.14159265f / 180), side = up * f.aspect;
    for (float depth : {f.nearClip, f.distance}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) corners.push_back(f.eye + f.rotation * (Vector3{sx * side, sy * up, 1} * depth));
        }
    }
    return corners;
}

bool insideClip(Vector3 ndc) {
    return std::abs(ndc.x) <= 1 && std::abs(ndc.y) <= 1 && std::abs(ndc.z) <= 1;
}

float fraction(float texels) {
    return texels - std::floor(texels);
}

// Whatever way the camera looks, all it sees nearer than the shadow distance lies in the box, and
// so does whatever stands up to the caster reach toward the sun from there.
TEST(ShadowCascade, HoldsTheNearViewAndWhatCastsIntoIt) {
    struct Case {
        const char* name;
        ShadowFit fit;
    };
    const Case cases[] = {
        {"level, north", looking({0, 1.7f, -40}, 0, 0)},
        {"looking down at the grass", looking({12, 3, 7}, 60, 135)},
        {"looking up into the crowns", looking({-80, 5, -110}, -30, 250)},
        {"through a scope", looking({40, 2, -125}, 2, 300, 7.5f)},
        {"sun straight overhead", [] {
             ShadowFit f = looking({0, 1.7f, 0}, 10, 45);
             f.lightDirection = {0, -1, 0};
             return f;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShadowCascade cascade = ShadowCascade::fit(c.fit);
        for (const Vector3 corner : viewCorners(c.fit)) {
            EXPECT_TRUE(insideClip(cascade.viewProjection.projectPoint(corner))) << corner.x << ", " << corner.z;
            const Vector3 caster = corner - c.fit.lightDirection.normalized() * (c.fit.casterReach - 0.5f);
            EXPECT_TRUE(insideClip(cascade.viewProjection.projectPoint(caster))) << "a caster toward the sun";
        }
        // Depth grows along the light: what stands nearer the sun is nearer on the map.
        const Vector3 ground = c.fit.eye + c.fit.rotation * Vector3{0, 0, 10};
        EXPECT_LT(cascade.texelOf(ground - c.fit.lightDirection * 3).z, cascade.texelOf(ground).z);
    }
}

// The box keeps its size as the camera turns, and its texels stay fixed on the ground as the
// camera walks: a world point keeps its place inside its texel, moved by whole texels only.
TEST(ShadowCascade, KeepsItsSizeAsTheCameraTurnsAndItsTexelsStillAsItWalks) {
    const ShadowCascade first = ShadowCascade::fit(looking({3, 1.7f, -40}, 0, 0));
    EXPECT_NEAR(first.texelSize, 2 * first.radius / 1024, 1e-6);
    const Vector3 stone{7.3f, 0.2f, -28.9f};
    const Vector3 at = first.texelOf(stone);
    struct Step {
        Vector3 eye;
        float pitch, yaw;
    };
    const Step steps[] = {
        {{3.013f, 1.7f, -40}, 0, 0},      {{3.37f, 1.72f, -39.81f}, 0, 0}, {{5.9f, 1.7f, -37.2f}, 0, 0},
        {{3, 1.7f, -40}, 0, 90},          {{3, 1.7f, -40}, 35, 200},       {{4.41f, 1.9f, -36.07f}, -20, 310},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.eye.x << ", " << s.eye.z << " yaw " << s.yaw);
        const ShadowCascade moved = ShadowCascade::fit(looking(s.eye, s.pitch, s.yaw));
        EXPECT_EQ(moved.radius, first.radius) << "the same box whatever the view";
        const Vector3 now = moved.texelOf(stone);
        for (const auto& [a, b] : {std::pair{at.x, now.x}, std::pair{at.y, now.y}}) {
            const float drift = std::abs(fraction(a) - fraction(b));
            EXPECT_LT(std::min(drift, 1 - drift), 0.01f) << "texels " << a << " -> " << b;
        }
    }
    EXPECT_LT(ShadowCascade::fit(looking({3, 1.7f, -40}, 0, 0, 7.5f)).radius, first.radius * 0.5f)
        << "a scope's narrow view, a smaller box";
    ShadowFit farther = looking({3, 1.7f, -40}, 0, 0);
    farther.distance = 60;
    EXPECT_GT(ShadowCascade::fit(farther).radius, first.radius * 1.4f) << "a longer reach, a larger box";
}

}  // namespace
